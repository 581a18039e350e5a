#pragma once
// A prop that keeps the last player blade that touched it (the chicken: a fire blade roasts it
// instead of cutting it in two). Its colliders carry the tag `Tag`; the blade hands itself to
// the catcher above such a collider and is spent.
namespace game {

class KnifeLightPlayer;

class BladeCatcher {
public:
    static constexpr const char* Tag = "Chicken";

    virtual ~BladeCatcher() = default;
    virtual void SetKnifePlayer(KnifeLightPlayer* blade) = 0;
};

}  // namespace game
