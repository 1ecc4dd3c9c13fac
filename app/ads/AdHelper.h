#pragma once
// The advertising facade as the menus see it: whether a rewarded video is ready, showing one and
// the interstitial between a match and the menu. Until the advertising service is wired in, no
// video is ever ready: the offer's watch button stays disabled and no interstitial is shown. It
// lives for the whole run of the game.
class AdHelper {
public:
    static AdHelper* GetInstance();

    // A rewarded video can be shown now.
    bool CheckRewardAvailable() const { return false; }
    // Shows a rewarded video; `isPowerUp` says which offer it pays for (a free power-up, or the
    // retry of a lost challenge). With no video ready nothing is shown and nothing is granted.
    void ShowRewardAd(bool isPowerUp);
    // Shows an interstitial when one is ready (never, for now).
    void ShowInterstitial() {}
};
