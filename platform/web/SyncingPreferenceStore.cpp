/*
 * Saves the inner store first, so the sync that follows finds the file already written.
 */
#include "platform/web/SyncingPreferenceStore.h"

#include "platform/web/WebPage.h"

namespace platform::web {

void SyncingPreferenceStore::Save() {
    inner_->Save();
    SyncStorage();
}

}  // namespace platform::web
