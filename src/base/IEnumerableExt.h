#pragma once
// Sequence helpers. Map, Bind, AllWhere and AsEnumerable are lazy views over the source (which
// must outlive them); the others run at once.
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ranges>
#include <tuple>
#include <type_traits>
#include <vector>

namespace game {

struct ActionExt {
    // A function that runs the action and answers an empty tuple.
    template <class... A>
    static std::function<std::tuple<>(A...)> ToFunc(std::type_identity_t<std::function<void(A...)>> action) {
        return [action = std::move(action)](A... args) {
            if (action) action(std::forward<A>(args)...);
            return std::tuple<>{};
        };
    }
};

struct IEnumerableExt {
    template <class T>
    static auto AsEnumerable(T value) {
        return std::views::single(std::move(value));
    }
    template <std::ranges::input_range R>
    static auto AsArray(R&& list) {
        return AsList(std::forward<R>(list));
    }
    template <std::ranges::input_range R>
    static auto AsList(R&& list) {
        std::vector<std::remove_cvref_t<std::ranges::range_reference_t<R>>> out;
        for (auto&& item : list) out.push_back(item);
        return out;
    }
    // None answers an empty list.
    template <class T>
    static std::vector<T> AsList(const std::vector<T>* list) {
        return list ? *list : std::vector<T>{};
    }
    template <std::ranges::viewable_range R, class F>
    static auto Map(R&& list, F func) {
        return std::views::all(std::forward<R>(list)) | std::views::transform(std::move(func));
    }
    // Maps every item to a sequence and flattens the results.
    template <std::ranges::viewable_range R, class F>
    static auto Bind(R&& list, F func) {
        return std::views::all(std::forward<R>(list)) | std::views::transform(std::move(func)) |
               std::views::join;
    }
    template <std::ranges::viewable_range R, class P>
    static auto AllWhere(R&& list, P predicate) {
        return std::views::all(std::forward<R>(list)) | std::views::filter(std::move(predicate));
    }
    template <std::ranges::input_range R, class F>
    static void ForEach(R&& list, F action) {
        for (auto&& item : list) action(item);
    }
    // Index of the first item for which `equalFunc` holds, or -1.
    template <std::ranges::input_range R, class P>
    static int IndexOf(R&& list, P equalFunc) {
        int i = 0;
        for (auto&& item : list) {
            if (equalFunc(item)) return i;
            ++i;
        }
        return -1;
    }
    // The first item with the greatest value; none for an empty sequence. Items whose value is
    // NaN never win over a comparable one.
    template <std::ranges::input_range R, class F>
    static auto GetMax(R&& list, F getValue) {
        return Extreme(std::forward<R>(list), getValue, [](float a, float b) { return a > b; });
    }
    template <std::ranges::input_range R, class F>
    static auto GetMin(R&& list, F getValue) {
        return Extreme(std::forward<R>(list), getValue, [](float a, float b) { return a < b; });
    }

private:
    template <class R, class F, class Better>
    static auto Extreme(R&& list, F& getValue, Better better) {
        using Item = std::remove_cvref_t<std::ranges::range_reference_t<R>>;
        std::optional<Item> best;
        float bestValue = 0;
        for (auto&& item : list) {
            const float v = static_cast<float>(getValue(item));
            // The first item is the candidate to beat, so a sequence of -inf (or NaN) values
            // still answers an item rather than none.
            if (!best || (std::isnan(bestValue) && !std::isnan(v)) || better(v, bestValue)) {
                best = item;
                bestValue = v;
            }
        }
        return best;
    }
};

}  // namespace game
