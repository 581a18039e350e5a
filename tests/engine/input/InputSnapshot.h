/*
 * Copies the mouse, touches and keys of an InputState through its public getters, so that the
 * input of two frames can be compared with == and printed in a test message. Of fills the
 * snapshot, which holds values only and so stays unchanged when the state moves on to another
 * frame.
 */
#pragma once
// Everything a behaviour can read from one frame's input, in one comparable value.
#include <ostream>
#include <vector>

#include <fmt/format.h>

#include "engine/input/InputState.h"

namespace engine::test {

struct InputSnapshot {
    bool held[InputState::kMouseButtons] = {}, down[InputState::kMouseButtons] = {},
         up[InputState::kMouseButtons] = {};
    Vector2 mouse, scroll;
    std::vector<Touch> touches;
    std::vector<int> keysHeld, keysDown, keysUp;

    static InputSnapshot Of(const InputState& s) {
        InputSnapshot r;
        for (int b = 0; b < InputState::kMouseButtons; ++b) {
            r.held[b] = s.GetMouseButton(b);
            r.down[b] = s.GetMouseButtonDown(b);
            r.up[b] = s.GetMouseButtonUp(b);
        }
        r.mouse = s.mousePosition();
        r.scroll = s.mouseScrollDelta();
        for (int i = 0; i < s.touchCount(); ++i) r.touches.push_back(s.GetTouch(i));
        // Code 0 is left out and the limit is exclusive. Codes are added in ascending order, so
        // equal sets of keys give equal vectors.
        for (int k = 1; k < kKeyCodeLimit; ++k) {
            if (s.GetKey(KeyCode(k))) r.keysHeld.push_back(k);
            if (s.GetKeyDown(KeyCode(k))) r.keysDown.push_back(k);
            if (s.GetKeyUp(KeyCode(k))) r.keysUp.push_back(k);
        }
        return r;
    }

    friend bool operator==(const InputSnapshot& a, const InputSnapshot& b) {
        for (int i = 0; i < InputState::kMouseButtons; ++i)
            if (a.held[i] != b.held[i] || a.down[i] != b.down[i] || a.up[i] != b.up[i]) return false;
        if (a.touches.size() != b.touches.size()) return false;
        // The sizes are equal here, so one index fits both lists. Touches are compared by position
        // in the list: the same fingers in another order are not equal.
        for (size_t i = 0; i < a.touches.size(); ++i) {
            const Touch &x = a.touches[i], &y = b.touches[i];
            if (x.fingerId != y.fingerId || x.phase != y.phase || !(x.position == y.position) ||
                !(x.deltaPosition == y.deltaPosition))
                return false;
        }
        return a.mouse == b.mouse && a.scroll == b.scroll && a.keysHeld == b.keysHeld &&
               a.keysDown == b.keysDown && a.keysUp == b.keysUp;
    }

    // Prints one letter for each button, and an edge wins over the held state: a button that is
    // both down and held shows D. Keys appear as counts, not codes.
    friend std::ostream& operator<<(std::ostream& os, const InputSnapshot& s) {
        os << fmt::format("mouse ({}, {}) buttons", s.mouse.x, s.mouse.y);
        for (int b = 0; b < InputState::kMouseButtons; ++b)
            os << ' ' << (s.down[b] ? 'D' : s.up[b] ? 'U' : s.held[b] ? 'H' : '-');
        os << " touches [";
        for (const Touch& t : s.touches)
            os << fmt::format(" {}:{}@({}, {})d({}, {})", t.fingerId, TouchPhaseName(t.phase), t.position.x,
                              t.position.y, t.deltaPosition.x, t.deltaPosition.y);
        os << " ] keys held " << s.keysHeld.size() << " down " << s.keysDown.size() << " up "
           << s.keysUp.size();
        return os;
    }
};

}  // namespace engine::test
