#pragma once
// One notice: title, text, one or two buttons and their callbacks, or a bare message.
#include <concepts>
#include <functional>
#include <string>

namespace game {

struct NoticePanelData {
    std::string title;
    std::string content;
    std::string secondContent;  // not shown
    std::string btnLeftTxt;     // empty: no left (cancel) button
    std::string btnRightTxt;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;  // also called by Close and HideMsg
    bool selfClose = true;
    bool onlyMsg = false;

    NoticePanelData() = default;
    NoticePanelData(std::string title, std::string content, std::string secondContent, std::string confirmTxt,
                    std::string cancelTxt, std::function<void()> onConfirm, std::function<void()> onCancel);
    NoticePanelData(std::string title, std::string content, std::string confirmTxt, std::string cancelTxt,
                    std::function<void()> onConfirm, std::function<void()> onCancel, bool selfClose = true);
    // One button.
    NoticePanelData(std::string title, std::string content, std::string btnTxt,
                    std::function<void()> onConfirm);
    // Titled with the localised "news", one button with the localised "confirm".
    NoticePanelData(std::string content, std::function<void()> onConfirm);
    explicit NoticePanelData(std::string content);
    // Exactly a bool: a callback must never be taken for the flag.
    template <class B>
    requires std::same_as<B, bool> NoticePanelData(std::string content, B onlyMsg_)
        : NoticePanelData(std::move(content)) {
        onlyMsg = onlyMsg_;
    }
};

}  // namespace game
