/*
 * Keeps shares as numbered folders, with the disk as the only truth: the count and the highest
 * number are read back from the folder's names before and after each entry is added. An entry is
 * built in a dot-named folder and renamed once complete, and only then are the oldest removed.
 */
#include "platform/share/desktop/Outbox.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>
#include <vector>

namespace platform::share {

namespace fs = std::filesystem;

namespace {
// An entry's number, or false for anything else in the folder (a half-written entry too).
bool EntryNumber(const fs::directory_entry& entry, unsigned long long& n) {
    std::error_code ec;
    if (!entry.is_directory(ec) || entry.is_symlink(ec)) return false;
    const std::string name = entry.path().filename().string();
    // Eighteen digits fit an unsigned long long. ".7.part" fails in from_chars at its dot.
    if (name.empty() || name.size() > 18) return false;
    const auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), n);
    return err == std::errc() && end == name.data() + name.size();
}

std::vector<unsigned long long> EntryNumbers(const fs::path& folder) {
    std::vector<unsigned long long> numbers;
    std::error_code ec;
    // A folder that is missing or can't be read sets `ec` and ends the loop, which gives an empty
    // list rather than an exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        unsigned long long n = 0;
        if (EntryNumber(*it, n)) numbers.push_back(n);
    }
    // Sorted as numbers, so 10 comes after 9; callers take the front as the oldest and the back as
    // the newest.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The attachment's name in the entry: the file's own, never the record's.
std::string AttachmentName(const fs::path& file) {
    // A file called intent.json would meet the record already written in the entry, and copy_file
    // refuses to overwrite.
    const std::string name = file.filename().string();
    return name.empty() || name == "intent.json" || name[0] == '.' ? "attachment" : name;
}
}  // namespace

// At least one is kept, or Add would remove the entry it has just made.
Outbox::Outbox(fs::path folder, std::size_t kept) : folder_(std::move(folder)), kept_(std::max<std::size_t>(kept, 1)) {
    Rescan();
}

void Outbox::Rescan() {
    const std::vector<unsigned long long> numbers = EntryNumbers(folder_);
    count_ = numbers.size();
    last_ = numbers.empty() ? 0 : numbers.back();
}

fs::path Outbox::Add(const Intent& intent, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return fs::path();
    };
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return fail("cannot make " + folder_.string() + ": " + ec.message());
    Rescan();  // another run of the game may have added entries since

    nlohmann::ordered_json record;
    record["action"] = intent.action();
    record["type"] = intent.type();
    nlohmann::ordered_json extras = nlohmann::ordered_json::array();
    // Points at `attached` once a file is chosen, so only the first usable one is copied; later
    // URI extras are recorded without "file".
    const fs::path* attachment = nullptr;
    fs::path attached;
    for (const Intent::Extra& e : intent.extras()) {
        nlohmann::ordered_json x;
        x["name"] = e.name;
        if (e.uri) {
            x["uri"] = e.uri->text;
            // Only a plain file is copied; the phone would refuse to stream anything else.
            if (!attachment && !e.uri->file.empty() && fs::is_regular_file(e.uri->file, ec)) {
                attached = e.uri->file;
                attachment = &attached;
                x["file"] = AttachmentName(attached);
            }
        } else {
            x["value"] = e.text;
        }
        extras.push_back(std::move(x));
    }
    record["extras"] = std::move(extras);

    // Written under a name no reader counts, then renamed into place.
    const unsigned long long n = last_ + 1;
    std::string partName(1, '.');
    partName.append(std::to_string(n)).append(".part");
    const fs::path part = folder_ / partName;
    const fs::path entry = folder_ / std::to_string(n);
    // Clears what a broken-off run may have left under this name; create_directory returns false
    // for a folder that already exists.
    fs::remove_all(part, ec);
    if (!fs::create_directory(part, ec) || ec) return fail("cannot make " + part.string() + ": " + ec.message());
    auto abandon = [&](const std::string& why) {
        std::error_code ignored;
        fs::remove_all(part, ignored);
        return fail(why);
    };
    {
        std::ofstream out(part / "intent.json", std::ios::binary);
        out << record.dump(1) << '\n';
        // Closed before the check, so that a failure to flush the last bytes counts as well.
        out.close();
        if (!out) return abandon("cannot write " + (part / "intent.json").string());
    }
    if (attachment) {
        fs::copy_file(*attachment, part / AttachmentName(*attachment), ec);
        if (ec) return abandon("cannot copy " + attachment->string() + ": " + ec.message());
    }
    fs::rename(part, entry, ec);
    if (ec) return abandon("cannot place " + entry.string() + ": " + ec.message());

    std::vector<unsigned long long> numbers = EntryNumbers(folder_);
    // With 20 kept, entries 1 to 21 lose number 1, and the next share becomes 22. The number
    // leaves the list even if its removal fails, so the loop ends.
    while (numbers.size() > kept_) {
        fs::remove_all(folder_ / std::to_string(numbers.front()), ec);
        numbers.erase(numbers.begin());
    }
    Rescan();  // counts what is really left, should a removal have failed
    return entry;
}

}  // namespace platform::share
