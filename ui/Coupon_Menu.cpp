#include "ui/Coupon_Menu.h"

#include "data/Data.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "run/GameRules.h"
#include "ui/Game_Start_Menu.h"
#include "ui/Option_Menu.h"
#include "ui/UI_Control.h"

#include <array>
#include <charconv>
#include <exception>
#include <string>

namespace {
constexpr size_t kCouponLength = 9;

bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

std::span<const engine::Operation> Coupon_Menu::Operations() const {
    static constexpr std::array ops{
        QM_OP(Coupon_Menu, Coupon_Menu_Open),
        QM_OP(Coupon_Menu, InsertBtn_OnClick),
        QM_OP(Coupon_Menu, ColseBtn_OnClick),
    };
    return ops;
}

std::string_view Coupon_Menu::Trimmed(std::string_view text) {
    while (!text.empty() && Space(text.front())) text.remove_prefix(1);
    while (!text.empty() && Space(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> Coupon_Menu::ParseInt32(std::string_view text) {
    // from_chars takes a minus but no plus; a plus alone or before a minus is no number.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    if (text.empty() || text == "-") return std::nullopt;
    std::int32_t n = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, n);
    if (ec != std::errc() || p != end) return std::nullopt;  // out of range or not all digits
    return n;
}

void Coupon_Menu::Coupon_Menu_Open() {
    StatusText->SetText("");
    gameObject().SetActive(true);
}

void Coupon_Menu::ColseBtn_OnClick() { gameObject().SetActive(false); }

bool Coupon_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }

void Coupon_Menu::InsertBtn_OnClick() {
    if (StatusText->text == kApplying) return;  // one redemption at a time
    StatusText->SetText(kApplying);
    const std::string_view typed = Trimmed(CouponText->text);
    const std::optional<std::int32_t> number = typed.size() == kCouponLength ? ParseInt32(typed) : std::nullopt;
    if (!number) {
        StatusText->SetText(kMalformed);
        return;
    }
    // The parsed value written back: leading zeros and a plus sign do not go out.
    std::string body = "num=" + std::to_string(*number);
    if (!Http) {
        StatusText->SetText(kNoConnection);
        return;
    }
    ++exchanges_;
    try {
        Http->PostForm(Endpoint, std::move(body), [this](const platform::HttpReply& reply) { OnReply(reply); });
    } catch (const std::exception&) {
        --exchanges_;
        StatusText->SetText(kNoConnection);
    }
}

void Coupon_Menu::OnReply(const platform::HttpReply& reply) {
    --exchanges_;
    if (!reply.ok()) {
        StatusText->SetText(kNoConnection);
        return;
    }
    const std::optional<std::int32_t> levels = ParseInt32(Trimmed(reply.body));
    if (!levels) {
        StatusText->SetText(kUnusable);
        return;
    }
    // Nothing to unlock: the line stays pending, so insert does nothing until the dialog reopens.
    if (*levels <= 0) return;
    try {
        Redeem(*levels);
    } catch (const std::exception&) {
        StatusText->SetText(kNoConnection);
    }
}

void Coupon_Menu::Redeem(std::int32_t levels) {
    // Summed wide: a reply near the 32-bit limit must not wrap below the championship.
    const std::int64_t sum = static_cast<std::int64_t>(Data::fishLevel) + levels;
    const int level = sum >= rules::kChampionshipLevel ? rules::kChampionshipLevel : static_cast<int>(sum);
    UI_Control->Game_Start_Menu->Game_Start_Menu_SetActive(false, level);
    StatusText->SetText(kDone);
    UI_Control->Option_Menu->Option_Menu_Close();
    ColseBtn_OnClick();
}
