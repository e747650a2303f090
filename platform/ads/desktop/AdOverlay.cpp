/*
 * Plays a timed full-screen advert with the game frozen beneath it. Begin stores the play and
 * resets the clock, Update advances it, and every ending goes through Close, which unfreezes the
 * game and reports whether the full length was reached.
 */
#include "platform/ads/desktop/AdOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace platform::ads {

std::span<const engine::Operation> AdOverlay::Operations() const {
    static const engine::Operation ops[] = {QM_OP(AdOverlay, Close)};
    return ops;
}

void AdOverlay::Begin(Play play) {
    if (showing_) return;
    play_ = std::move(play);
    elapsed_ = 0.0f;
    ended_ = false;
    showing_ = true;
    gameObject().engine().SetFrozenBy(this, true);
    if (title) title->SetText(play_.rewarded ? "Rewarded video" : "Advertisement");
    Refresh();
    gameObject().SetActive(true);
}

void AdOverlay::Close() {
    if (!showing_) return;
    showing_ = false;
    gameObject().SetActive(false);
    gameObject().engine().SetFrozenBy(this, false);
    // Taken out first: the handler may start the next show.
    auto onClosed = std::move(play_.onClosed);
    // Reset before the call, or a play begun by the handler would be wiped.
    play_ = {};
    if (onClosed) onClosed(ended_);
}

// An overlay removed in mid-show must not leave the game frozen.
void AdOverlay::OnDetached(engine::Engine& engine) { engine.SetFrozenBy(this, false); }

void AdOverlay::Update() {
    if (!showing_) return;
    engine::Engine& engine = gameObject().engine();
    if (engine.input().GetKeyDown(engine::Key::Escape)) {
        Close();
        return;
    }
    elapsed_ += engine.deltaTime();
    // Tested before the end, so a closeAt equal to the length still reports an unfinished advert.
    // A negative value turns it off.
    if (play_.closeAt >= 0.0f && elapsed_ >= play_.closeAt && !ended_) {
        Close();
        return;
    }
    if (!ended_ && elapsed_ >= play_.seconds) {
        // Set before Close, which passes it to the handler.
        ended_ = true;
        if (play_.closesAtEnd) {
            Close();
            return;
        }
    }
    Refresh();
}

void AdOverlay::Refresh() {
    // A frame can overshoot the end, so the remainder stops at 0. It is shown rounded up: 1.2
    // seconds left reads as 2.
    const float left = std::max(0.0f, play_.seconds - elapsed_);
    if (countdown) {
        char line[48];
        if (ended_)
            std::snprintf(line, sizeof line, "%s", play_.rewarded ? "Reward earned - close" : "Close");
        else
            std::snprintf(line, sizeof line, play_.rewarded ? "Reward in %d s" : "Ends in %d s",
                          static_cast<int>(std::ceil(left)));
        countdown->SetText(line);
    }
    // A play of no length shows a full bar instead of dividing by zero.
    if (progress) progress->fillAmount = play_.seconds > 0.0f ? std::min(1.0f, elapsed_ / play_.seconds) : 1.0f;
}

}  // namespace platform::ads
