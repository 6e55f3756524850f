#pragma once

// The prices and rates the game shows and the game server takes. The screens read them through NHelper;
// the stand-in game server takes the same numbers from here, so that what a player is told is what is
// taken.
namespace NPrice {

// Gems of one capsule draw; ten draws cost ten times as much.
constexpr int kGotchaCash = 20;
// Friend points of one friend-point draw.
constexpr int kGotchaFriendPoints = 100;
// Gems of one special draw (gold or an evolution item).
constexpr int kSpecialGotchaCash = 10;
constexpr int kGuildCreateCash = 50;
constexpr int kResurrectionCash = 10;
// Stamina of one player-versus-player battle.
constexpr int kPvPStamina = 2;

// Gold of an evolution by the species' grade; 0 for a grade that does not evolve for gold.
constexpr int EvolutionPriceOfGrade(int grade) {
    constexpr int kPrice[] = {7800, 9300, 11100, 13350, 16050, 19200};
    return grade < 0 || grade > 5 ? 0 : kPrice[grade];
}

// Success chance in percent of an enhancement, by the grades of the base and of the material.
constexpr int EnhanceSuccessPerOfGrades(int baseGrade, int materialGrade) {
    constexpr int kPer[] = {100, 50, 25, 10, 5, 1};
    const int d = baseGrade - materialGrade;
    if (d < 0) return 100;
    return d > 5 ? 0 : kPer[d];
}

// Gold of an enhancement from the species' base and per-level prices.
constexpr int EnhancePrice(int basePrice, int perLevel, int enhanceLevel) {
    return basePrice + enhanceLevel * perLevel;
}

// Gold a sold monster brings from the species' base and per-level prices.
constexpr int SellPrice(int basePrice, int perLevel, int level) {
    return basePrice + (level - 1) * perLevel;
}

}  // namespace NPrice
