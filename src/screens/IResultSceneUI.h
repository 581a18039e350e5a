#pragma once
// The result panel's listener: its buttons, forwarded.
namespace game {

class IResultSceneUI {
public:
    virtual ~IResultSceneUI() = default;
    virtual void OnClickAgain() = 0;
    virtual void OnClickSkip() = 0;
    virtual void OnClickAdMulti() = 0;
    virtual void OnClickNext() = 0;
    virtual void OnProgressAnimEnd() = 0;
    virtual void OnClickGoBack() = 0;
};

}  // namespace game
