#pragma once
// The three display tiers of an amount of coins: coins below 10000, rubies of 10000 coins
// from 10000 on, diamonds of 100000000 coins from 100000000 on.
namespace reward {

enum class Tier { Coin, Ruby, Diamond };

inline constexpr int kRubyCoins = 10000;
inline constexpr int kDiamondCoins = 100000000;

constexpr Tier TierOf(int coins) {
    return coins < kRubyCoins ? Tier::Coin : coins < kDiamondCoins ? Tier::Ruby : Tier::Diamond;
}
// The amount in its tier's unit, the remainder dropped.
constexpr int InTierUnits(int coins) {
    return coins < kRubyCoins ? coins : coins < kDiamondCoins ? coins / kRubyCoins : coins / kDiamondCoins;
}

}  // namespace reward
