/*
 * Shows one line for shownSeconds: Show picks the text and starts the countdown, and Update runs
 * it down and hides the notice.
 */
#include "ui/ShareNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/localization/Localizing.h"

#include <string_view>

namespace {
// By text set, in TextSetId order; the Chinese set is the traditional one.
constexpr std::string_view kShared[] = {"Shared", "공유했습니다", "共有しました", "已分享",
                                        "Отправлено", "Partagé", "Geteilt"};
}  // namespace

void ShareNotice::Show() {
    const auto set = static_cast<size_t>(Localizing::TextSetInUse().id);
    // An id past the end of kShared falls back to entry 0, the English line.
    if (NoticeText) NoticeText->SetText(kShared[set < std::size(kShared) ? set : 0]);
    // Set anew, not added to, so repeated calls don't pile up time.
    leftTime = shownSeconds;
    gameObject().SetActive(true);
}

void ShareNotice::Update() {
    leftTime -= gameObject().engine().deltaTime();
    if (leftTime <= 0.0f) SetActiveFalse();
}

void ShareNotice::SetActiveFalse() { gameObject().SetActive(false); }

bool ShareNotice::ActiveStateGet() const { return gameObject().activeSelf(); }
