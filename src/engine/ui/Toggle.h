#pragma once
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace eng {

/// An on/off switch: a click flips it; `graphic` (a check mark) fades in when on, out when off.
class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    std::vector<std::function<void(bool)>> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Runs onValueChanged when the value changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void pointerClick() override;

protected:
    void onEnable() override;

private:
    void showGraphic(bool instant);
    bool isOn_ = true;
};

}  // namespace eng
