#pragma once
// The coupon dialog: the player types a nine-character coupon number, the number goes to
// the coupon endpoint in one form POST, and the levels it answers are unlocked beyond the
// highest one, up to the championship; the status line tells how it went.
#include "engine/core/Component.h"
#include "platform/http/HttpClient.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class InputField;
class Text;
}  // namespace engine

class UI_Control;

class Coupon_Menu : public engine::Behaviour<Coupon_Menu> {
public:
    // The endpoint's path on the host of the build settings.
    static constexpr const char* kSpendCouponPath = "/Vorlance/SpendCoupon.php";

    // Status lines, Korean in every language.
    static constexpr const char* kApplying = "적용중..";
    static constexpr const char* kMalformed = "잘못된 쿠폰 번호입니다.";
    static constexpr const char* kUnusable = "사용할 수 없는 쿠폰 번호입니다.";
    static constexpr const char* kNoConnection = "사용할 수 없는 쿠폰이거나\n 인터넷이 연결되지 않았습니다.";
    static constexpr const char* kDone = "완 료";

    ::UI_Control* UI_Control = nullptr;            // reaches the start menu and the options
    engine::Text* StatusText = nullptr;            // also the pending flag
    engine::InputField* CouponText = nullptr;      // the field the player types into
    std::shared_ptr<platform::HttpClient> Http;    // the form POST
    std::string Endpoint;                          // the whole address the POST goes to

    std::span<const engine::Operation> Operations() const override;

    void Coupon_Menu_Open();
    void InsertBtn_OnClick();
    void ColseBtn_OnClick();
    bool ActiveStateGet() const;

    // Whether a POST has gone out and its outcome has not come back yet.
    bool ExchangeUnderWay() const { return exchanges_ > 0; }

    // A 32-bit decimal integer with an optional sign, the whole of `text`; nothing otherwise.
    static std::optional<std::int32_t> ParseInt32(std::string_view text);
    // `text` without white space at either end.
    static std::string_view Trimmed(std::string_view text);

private:
    void OnReply(const platform::HttpReply& reply);
    void Redeem(std::int32_t levels);
    int exchanges_ = 0;
};
