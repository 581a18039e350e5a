// Screen, viewport and world conversions on the portrait screen, checked against each other and
// against the matrices the GPU draws with, so that picking and drawing cannot drift apart.
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/render/CameraMath.h"

namespace engine {
namespace {

struct CameraCase {
    const char* name;
    CameraProjection cam;
};

std::vector<CameraCase> Cameras() {
    std::vector<CameraCase> cases;
    CameraProjection battle;  // a battle camera above and behind, looking down at the field
    battle.position = {0, 6, -9};
    battle.rotation = Quaternion::Euler(28, 0, 0);
    battle.fieldOfView = 60;
    battle.pixelRect = {0, 0, 540, 960};
    cases.push_back({"perspective portrait", battle});

    CameraProjection turned = battle;  // yawed and rolled, with a narrow lens
    turned.rotation = Quaternion::Euler(10, 35, 5);
    turned.fieldOfView = 35;
    cases.push_back({"turned perspective", turned});

    CameraProjection ui;  // a UI camera where one world unit is one pixel
    ui.orthographic = true;
    ui.orthographicSize = 480;
    ui.position = {270, 480, -10};
    ui.pixelRect = {0, 0, 540, 960};
    cases.push_back({"orthographic UI", ui});

    CameraProjection inset = battle;  // a viewport covering the upper-right part of the screen
    inset.pixelRect = {270, 480, 270, 480};
    cases.push_back({"viewport rect", inset});
    return cases;
}

const Vector2 kScreenPoints[] = {{0, 0}, {540, 960}, {270, 480}, {37, 901}, {512, 12}, {400, 300}};

TEST(CameraMathTest, ScreenPointToRayAndWorldToScreenPointRoundTrip) {
    for (const auto& c : Cameras()) {
        SCOPED_TRACE(c.name);
        for (Vector2 s : kScreenPoints) {
            const Ray ray = c.cam.ScreenPointToRay({s.x, s.y, 0});
            EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
            // The ray starts on the near plane.
            EXPECT_NEAR(Vector3::Dot(ray.origin - c.cam.position, c.cam.forward()), c.cam.nearClip, 1e-3f);
            for (float distance : {0.0f, 2.5f, 40.0f}) {
                const Vector3 back = c.cam.WorldToScreenPoint(ray.GetPoint(distance));
                EXPECT_NEAR(back.x, s.x, 2e-2f) << "distance " << distance;
                EXPECT_NEAR(back.y, s.y, 2e-2f) << "distance " << distance;
            }
        }
    }
}

TEST(CameraMathTest, ScreenToWorldPointInvertsWorldToScreenPoint) {
    const Vector3 points[] = {{0, 0, 0}, {1.5f, 0.2f, 3}, {-4, 2, 12}, {300, 200, 5}, {0.1f, 7, 1}};
    for (const auto& c : Cameras()) {
        SCOPED_TRACE(c.name);
        for (Vector3 w : points) {
            const Vector3 s = c.cam.WorldToScreenPoint(w);
            if (s.z <= c.cam.nearClip) continue;  // behind or on the camera plane
            EXPECT_TRUE(Approximately(c.cam.ScreenToWorldPoint(s), w, 2e-3f * (1 + w.magnitude())))
                << w << " -> " << s << " -> " << c.cam.ScreenToWorldPoint(s);
        }
    }
}

TEST(CameraMathTest, ConversionsAgreeWithTheDrawingMatrices) {
    const Vector3 points[] = {{0, 0, 0}, {1.5f, 0.2f, 3}, {-4, 2, 12}, {270, 480, 30}, {2, -1, 6}};
    for (const auto& c : Cameras()) {
        SCOPED_TRACE(c.name);
        const Matrix4x4 vp = c.cam.viewProjection();
        for (Vector3 w : points) {
            const Vector4 clip = vp * Vector4{w.x, w.y, w.z, 1};
            if (clip.w <= 1e-4f) continue;
            const float nx = clip.x / clip.w, ny = clip.y / clip.w;
            const Rect r = c.cam.pixelRect;
            const Vector3 s = c.cam.WorldToScreenPoint(w);
            EXPECT_NEAR(s.x, r.x + (nx * 0.5f + 0.5f) * r.width, 1e-2f) << w;
            EXPECT_NEAR(s.y, r.y + (ny * 0.5f + 0.5f) * r.height, 1e-2f) << w;
            // z is the distance in front of the camera in both.
            EXPECT_NEAR(s.z, Vector3::Dot(w - c.cam.position, c.cam.forward()), 1e-3f);
            EXPECT_NEAR(c.cam.worldToCamera().MultiplyPoint3x4(w).z, s.z, 1e-3f);
        }
    }
}

TEST(CameraMathTest, PortraitFieldOfViewIsVerticalAndTheCentreLooksForward) {
    CameraProjection cam;
    cam.fieldOfView = 60;
    cam.pixelRect = {0, 0, 540, 960};
    EXPECT_TRUE(Approximately(cam.ScreenPointToRay({270, 480, 0}).direction, Vector3::forward, 1e-5f));
    // The top edge is half the field of view up; the right edge narrower on a portrait screen.
    const Vector3 top = cam.ScreenPointToRay({270, 960, 0}).direction;
    EXPECT_NEAR(Mathf::Atan2(top.y, top.z) * Mathf::Rad2Deg, 30.0f, 1e-3f);
    const Vector3 right = cam.ScreenPointToRay({540, 480, 0}).direction;
    const float expected = Mathf::Atan(Mathf::Tan(30 * Mathf::Deg2Rad) * 540.0f / 960.0f) * Mathf::Rad2Deg;
    EXPECT_NEAR(Mathf::Atan2(right.x, right.z) * Mathf::Rad2Deg, expected, 1e-3f);
    // Up on the screen is +Y in the world, right is +X.
    EXPECT_GT(cam.WorldToScreenPoint({0, 1, 5}).y, 480.0f);
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 5}).x, 270.0f);
}

TEST(CameraMathTest, OrthographicUICameraMapsPixelsToWorldUnits) {
    CameraProjection ui;
    ui.orthographic = true;
    ui.orthographicSize = 480;
    ui.position = {270, 480, -10};
    ui.pixelRect = {0, 0, 540, 960};
    EXPECT_TRUE(Approximately(ui.ScreenToWorldPoint({100, 200, 10}), {100, 200, 0}, 1e-3f));
    const Ray r = ui.ScreenPointToRay({12, 34, 0});
    EXPECT_TRUE(Approximately(r.direction, Vector3::forward, 1e-6f));
    EXPECT_NEAR(r.origin.x, 12, 1e-3f);
    EXPECT_NEAR(r.origin.y, 34, 1e-3f);
    EXPECT_TRUE(Approximately(ui.WorldToViewportPoint({540, 960, 0}), {1, 1, 10}, 1e-5f));
}

TEST(CameraMathTest, PointsBehindTheCameraHaveNegativeDepthAndStayFinite) {
    CameraProjection cam;
    const Vector3 behind = cam.WorldToScreenPoint({0.5f, 0.5f, -3});
    EXPECT_LT(behind.z, 0.0f);
    const Vector3 inPlane = cam.WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
}

TEST(CameraMathTest, FrustumKeepsWhatIsSeenAndDropsWhatIsNot) {
    CameraProjection cam;
    cam.position = {0, 0, -10};
    cam.farClip = 100;
    const Frustum f = Frustum::FromViewProjection(cam.viewProjection());
    struct Case {
        Vector3 center, extents;
        bool visible;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}, true},             // straight ahead
        {{0, 0, -20}, {1, 1, 1}, false},          // behind
        {{0, 0, 200}, {1, 1, 1}, false},          // past the far plane
        {{40, 0, 0}, {1, 1, 1}, false},           // far off to the side
        {{40, 0, 0}, {38, 1, 1}, true},           // large enough to reach into view
        {{0, 0, -10}, {0.5f, 0.5f, 0.5f}, true},  // around the camera, crossing the near plane
    };
    for (const Case& c : cases) EXPECT_EQ(f.Intersects(c.center, c.extents), c.visible) << c.center;
}

}  // namespace
}  // namespace engine
