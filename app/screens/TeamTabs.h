#pragma once
// The national and franchise tabs of a team choice screen. The screen holds, for each tab, its gold
// header (shown while its panel is), its header button (shown while the other tab's panel is) and
// its panel: `InternationalHeadActive`, `InternationalHeadBtn`, `InternationalPanel` and the same
// with `IPL`. Any of them may be missing.
#include "engine/scene/Node.h"

struct TeamTabs {
    // Shows the national tab's header and panel when `national`, else the franchise tab's.
    template <class Screen>
    static void Show(Screen& screen, bool national) {
        auto show = [](engine::Node* n, bool on) {
            if (n) n->SetActive(on);
        };
        show(screen.IPLHeadActive, !national);
        show(screen.IPLHeadBtn, national);
        show(screen.IPLPanel ? screen.IPLPanel->node() : nullptr, !national);
        show(screen.InternationalHeadActive, national);
        show(screen.InternationalHeadBtn, !national);
        show(screen.InternationalPanel ? screen.InternationalPanel->node() : nullptr, national);
    }

    // The panel of the tab shown: the national one when it is shown, else the franchise one.
    template <class Screen>
    static auto* ShownPanel(const Screen& screen) {
        return screen.InternationalPanel && screen.InternationalPanel->node()->ActiveSelf() ? screen.InternationalPanel
                                                                                            : screen.IPLPanel;
    }
};
