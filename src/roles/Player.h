#pragma once
// The character the user controls. It never walks by itself: the battle controller moves it
// from round to round (MoveTo), and the finger reaches it as OptMove (screen position) and
// OptStop (lifted). OptMove projects the finger onto the level's touch surface and feeds the
// world points into the current light blade while the held weapon follows the finger; OptStop
// shoots the blade along the camera's view. Two blades alternate, so a new stroke can be
// drawn while the previous blade still flies.
#include <deque>
#include <functional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "roles/RoleEntity.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class KnifeLightPlayer;
class MBattleController;
class MBattleDataConfig;
class ZTransformAnim;
struct BattlePlayerData;

// One skin's held weapon model.
struct KnifeLightModel {
    int skinId = 0;
    engine::Ref<engine::GameObject> model;
    void VisitFields(engine::FieldVisitor& v);
};

class Player : public RoleEntity {
    LS_COMPONENT(Player, RoleEntity)
public:
    // Seconds of scaled time after a release before a new stroke may start.
    static constexpr float StrokeCooldown = 0.3f;
    static constexpr const char* KnifeLightPath = "Scene/Battle/Widget/KnifeLight";
    static constexpr const char* GoldCoinPath = "Scene/Battle/Widget/GoldCoin";

    Player();
    ~Player() override;

    // Battle score: blocks add to it when they die.
    int score = 0;
    std::vector<KnifeLightModel> knifeLightSkins;
    // Blades created after LongerDraw take twice as many points.
    bool longerDraw = false;
    // Spawn point of the blades.
    engine::Ref<engine::Transform> knifeLightPos;
    // The held weapon model (replaced by ShowSkin).
    engine::Ref<engine::Transform> knife;
    // Template of a blade's fly plane; kept inactive.
    engine::Ref<engine::GameObject> flyPlane;
    // True: the blade is built live while drawing; false: the stroke is replayed after release.
    bool TouchSliceMode = true;
    // The blade template (the resource when unset).
    engine::Ref<KnifeLightPlayer> knifeLightPref;
    // Set by water triggers; nothing reads it.
    bool triggerWater = false;
    // Not read.
    float yShootDirOffset = -0.08f;
    // World points of the current stroke.
    std::deque<engine::Vector3> points;
    // Screen positions (x, y, 0) of the accepted stroke points.
    std::vector<engine::Vector3> screenPoints;

    MBattleController* mBattleController();
    bool win() const;
    bool fail() const;
    bool useAccurateLineMesh();
    ZTransformAnim* TransformAnim();
    bool inMoving() const { return m_InMoving; }
    bool achieved() const { return m_Achieved; }
    void SetAchieved(bool a) { m_Achieved = a; }
    engine::Transform* targetPos() const { return m_TargetPos.get(); }
    int multi() const { return m_Multi; }
    bool canInteract() const { return m_CanInteract; }
    // The blade of the current stroke (null until made).
    KnifeLightPlayer* knifeLight() const;
    KnifeLightPlayer* knifeLight1() const { return m_KnifeLightPlayer1.get(); }
    KnifeLightPlayer* knifeLight2() const { return m_KnifeLightPlayer2.get(); }

    // Once, when the battle is set up: full hp, the action machine, the skin.
    void Init(const BattlePlayerData* playerData, MBattleDataConfig* dataConfig);
    // Shows the weapon model of that skin and hides the others.
    void ShowSkin(int skinId);
    // Walks to `targetPos` in `moveToTime` seconds (eases in on the last round), then calls back.
    void MoveTo(engine::Transform* targetPos, float moveToTime, std::function<void()> onMoveToEnd);
    // The finger moved to `pos` (screen pixels, z = 0).
    void OptMove(const engine::Vector3& pos);
    // The finger was lifted.
    void OptStop(const engine::Vector3& pos);
    // The level goal was reached: once only, stop and win.
    void OnWinPrepare();
    // A reward multiplied by `multi`: a success pulse and a coin shower the first time a
    // higher multiplier comes, and the win sign in every case.
    void OnWinMultiReward(int multi);
    // Blades created from now on take twice as many points.
    void LongerDraw() { longerDraw = true; }
    // Snaps the facing to the nearest of forward, right and left.
    void AdjustDir(const engine::Vector3& dir);

    void StopMove() override;
    void ReceiveDamage(int damage) override;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    // Without TouchSliceMode a released stroke is drawn again: the weapon swings to its first
    // point in this many seconds, then adds a point every interval, and the blade is shot.
    static constexpr float ReplaySwingTime = 0.12f;
    static constexpr float ReplayPointInterval = 0.02f;

    KnifeLightPlayer* CreateKnifeLight();
    void ShootBlade(KnifeLightPlayer* blade, const engine::Vector3& forward);
    // The weapon tweens back to its pose from before the stroke.
    void ReturnKnife();
    void PlayKnifeSound();
    // The weapon looks at a stroke point and sits just before it.
    void FollowWithKnife(const engine::Vector3& p);
    engine::Coroutine ReplayStroke(KnifeLightPlayer* blade, std::deque<engine::Vector3> stroke,
                                   engine::Vector3 forward);
    engine::Coroutine CoinShower(int count, engine::Vector3 origin);

    engine::Ref<ZTransformAnim> zTransformAnim;
    engine::Vector3 m_KnifeStartPos;
    engine::Quaternion m_KnifeStartRot;
    float m_MoveToTime = 0.8f;
    bool m_InMoving = false;
    bool m_Achieved = false;
    engine::Ref<engine::Transform> m_TargetPos;
    float m_BeginMoveTime = 0;
    engine::Vector3 m_BeginMovePos;
    engine::Ref<KnifeLightPlayer> m_KnifeLightPlayer1;
    engine::Ref<KnifeLightPlayer> m_KnifeLightPlayer2;
    int m_CurKnifeLightIndex = 0;
    bool m_CanInteract = true;
    bool m_TouchDown = true;
    // A stroke started but its blade is not placed yet (its first samples missed the surface).
    bool m_PlaceBlade = false;
    float m_LastTouchUpTime = 0;
    std::function<void()> m_OnMoveToEnd;
    engine::Vector3 m_OldTouchPos;
    int m_Multi = -1;
};

}  // namespace game
