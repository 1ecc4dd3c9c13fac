#pragma once
// The records screen, opened from the home screen in its place: matches played and won, the best
// winning chase, the highest innings, the most sixes in a match, the fastest chase, the longest
// winning streak, the share of PERFECT contacts and the daily streak. Back returns home.
#include <array>

#include "engine/scene/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class ManagerScreenRecords : public engine::Component {
public:
    static constexpr int kRows = 9;
    // The row captions, top to bottom.
    static const std::array<const char*, kRows> Captions;

    engine::Node* Home = nullptr;  // the home screen, hidden while this one shows
    std::array<engine::Text*, kRows> Values{};

    // The value texts of the rows for the saved records and daily streaks ("-" where none yet).
    static std::array<std::string, kRows> RowTexts();

    void Open();
    bool IsOpen() const;
    void OnBack();
    void OnBackKey() { OnBack(); }
};
