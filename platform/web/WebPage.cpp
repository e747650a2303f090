/*
 * Links the game's C++ to the page's JavaScript: the EM_JS stubs turn pointers into JavaScript
 * values and call the page object, and the functions in the namespace wrap those stubs. Opening a
 * link and sharing a picture check their input first and refuse it with a line on stderr.
 */
#include "platform/web/WebPage.h"

#include "engine/app/UrlLauncher.h"
#include "engine/core/EchoedValue.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

// The page script defines QuillmerePage (web/quillmere-page.js); these only call it.
EM_JS(void, quillmere_js_sync, (), { QuillmerePage.syncStorage(); });
EM_JS(void, quillmere_js_open, (const char* url), { QuillmerePage.openInNewTab(UTF8ToString(url)); });
// slice copies the bytes out of the heap, so the page may keep the picture after the caller's
// vector is freed.
EM_JS(int, quillmere_js_share, (const unsigned char* png, int size, const char* title, const char* text), {
    return QuillmerePage.sharePicture(HEAPU8.slice(png, png + size), UTF8ToString(title), UTF8ToString(text)) ? 1 : 0;
});
EM_JS(void, quillmere_js_first_frame, (), { QuillmerePage.firstFrameDrawn(); });
EM_JS(void, quillmere_js_leave, (), { QuillmerePage.leave(); });
EM_JS(void, quillmere_js_show, (const char* line), { QuillmerePage.showLine(UTF8ToString(line)); });

namespace platform::web {

namespace {
// A picture larger than this is not the game's screenshot; nothing is handed on.
constexpr std::streamsize kMaxPictureBytes = 32 * 1024 * 1024;
}  // namespace

void SyncStorage() { quillmere_js_sync(); }

void OpenInNewTab(const std::string& url) {
    const std::string page = engine::DesktopUrlFor(url);
    // The page is handed what DesktopUrlFor returned, not the argument; an empty result means
    // refusal.
    if (page.empty()) {
        std::fprintf(stderr, "quillmere: not opening %s: not a link a browser opens\n", engine::EchoedValue(url).c_str());
        return;
    }
    quillmere_js_open(page.c_str());
}

bool SharePicture(const std::string& file, const std::string& title, const std::string& text) {
    std::vector<unsigned char> png;
    // An empty path shares the text alone, with a picture size of 0.
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        // The stream opens at its end, so tellg gives the size; a failed open gives -1 and is
        // refused below, like an empty file.
        const std::streamsize size = in ? static_cast<std::streamsize>(in.tellg()) : -1;
        if (size <= 0 || size > kMaxPictureBytes) {
            std::fprintf(stderr, "quillmere: cannot share %s: no picture there\n", engine::EchoedValue(file).c_str());
            return false;
        }
        png.resize(static_cast<size_t>(size));
        // Back to the start, or the read would begin at the end and get nothing.
        in.seekg(0);
        in.read(reinterpret_cast<char*>(png.data()), size);
    }
    // The size limit keeps this cast to int in range.
    return quillmere_js_share(png.data(), static_cast<int>(png.size()), title.c_str(), text.c_str()) != 0;
}

void FirstFrameDrawn() { quillmere_js_first_frame(); }
void LeavePage() { quillmere_js_leave(); }
void ShowLine(const std::string& line) { quillmere_js_show(line.c_str()); }

}  // namespace platform::web
