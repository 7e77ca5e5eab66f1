#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Image.h"
#include "engine/render/Material.h"

namespace eng {
class MeshRenderer;
}

namespace game {

/// The play field's background surface: shows the texture of the chosen theme.
class SelectDojoBackground : public eng::Component {
public:
    std::vector<eng::TexturePtr> bgToUse;
    eng::MeshRenderer* mRenderer = nullptr;
    eng::MaterialPtr thisMaterial;

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void showStoredTheme();
    void show(int index);
};

}  // namespace game
