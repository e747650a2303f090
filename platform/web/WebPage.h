#pragma once
// What the browser build asks of its page: keeping the app folder on IndexedDB, opening a
// link in a new tab, handing a picture to the Web Share API (or a download), and leaving
// the page once the game has quit. The page script (web/quillmere-page.js) mounts the
// folder before the game starts and answers for the browser.
#include <string>

namespace platform::web {

// Where the page mounts the app folder (IDBFS).
inline constexpr const char* kAppFolder = "/quillmere";

// Writes the app folder's changes to IndexedDB, now or, while a write is under way, when
// it ends. Never waits. A browser that refuses the store gets one visible line from the page.
void SyncStorage();
// Opens `url` in a new tab; a store link opens its web page. Links no browser should be
// handed (another scheme, control characters) are refused with one line.
void OpenInNewTab(const std::string& url);
// Shares `text` and the PNG at `file` with the browser's share sheet, or downloads the
// picture where the browser has none. Whether the browser was handed anything.
bool SharePicture(const std::string& file, const std::string& title, const std::string& text);
// Tells the page the first frame is drawn (a line on the console, for tests and timing).
void FirstFrameDrawn();
// Tells the page the game has quit: it writes the store and goes back past the game's
// history entry.
void LeavePage();
// Shows one line over the page (a bad page parameter, a start-up that failed).
void ShowLine(const std::string& line);

}  // namespace platform::web
