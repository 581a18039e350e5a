/*
 * Builds the description of one notice that NoticePanel::Init reads. The shorter constructors
 * delegate to the longer ones, filling in localised defaults, and members a constructor does not
 * set keep their defaults from the header.
 */
#include "ui/NoticePanelData.h"

#include "base/Localization.h"

namespace game {

// The argument order is confirm before cancel, while the members are left and right: confirmTxt
// becomes the right label and cancelTxt the left one.
NoticePanelData::NoticePanelData(std::string title_, std::string content_, std::string secondContent_,
                                 std::string confirmTxt, std::string cancelTxt,
                                 std::function<void()> onConfirm_, std::function<void()> onCancel_)
    : title(std::move(title_)),
      content(std::move(content_)),
      secondContent(std::move(secondContent_)),
      btnLeftTxt(std::move(cancelTxt)),
      btnRightTxt(std::move(confirmTxt)),
      onConfirm(std::move(onConfirm_)),
      onCancel(std::move(onCancel_)) {}

NoticePanelData::NoticePanelData(std::string title_, std::string content_, std::string confirmTxt,
                                 std::string cancelTxt, std::function<void()> onConfirm_,
                                 std::function<void()> onCancel_, bool selfClose_)
    : title(std::move(title_)),
      content(std::move(content_)),
      btnLeftTxt(std::move(cancelTxt)),
      btnRightTxt(std::move(confirmTxt)),
      onConfirm(std::move(onConfirm_)),
      onCancel(std::move(onCancel_)),
      selfClose(selfClose_) {}

// btnLeftTxt stays empty, which is what makes the panel hide its left button.
NoticePanelData::NoticePanelData(std::string title_, std::string content_, std::string btnTxt,
                                 std::function<void()> onConfirm_)
    : title(std::move(title_)),
      content(std::move(content_)),
      btnRightTxt(std::move(btnTxt)),
      onConfirm(std::move(onConfirm_)) {}

NoticePanelData::NoticePanelData(std::string content_, std::function<void()> onConfirm_)
    : NoticePanelData(Localization::instance().GetValue("news"), std::move(content_),
                      Localization::instance().GetValue("confirm"), std::move(onConfirm_)) {}

// The nullptr becomes an empty onConfirm, which Init does not store; the bool template cannot
// match it.
NoticePanelData::NoticePanelData(std::string content_) : NoticePanelData(std::move(content_), nullptr) {}

}  // namespace game
