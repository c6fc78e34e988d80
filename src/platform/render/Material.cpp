/*
 * Keeps one process-wide table of materials by name, filled with the built-in looks on first use.
 * Get() and Register() hold the registry's lock while they touch the map; add() takes none itself,
 * and the constructor needs none because the static is not reachable until it is built.
 */
#include "platform/render/Material.h"

#include <map>
#include <mutex>

namespace Ostrel::Platform {
namespace {
struct Registry {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> looks;
    Registry() {
        add(std::make_shared<Material>("default", BlendMode::Alpha));
        add(std::make_shared<Material>("shine", BlendMode::Alpha, Color::white(), 0.6f));
        add(std::make_shared<Material>("merge", BlendMode::Additive));
        add(std::make_shared<Material>("tint", BlendMode::Alpha, Color(1.0f, 0.85f, 0.55f, 1.0f)));
        add(std::make_shared<Material>("glow", BlendMode::Alpha, Color::white(), 1.0f));
    }
    void add(std::shared_ptr<Material> m) { looks[m->name()] = std::move(m); }
};
Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

std::shared_ptr<Material> Material::Get(std::string_view name) {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    auto it = r.looks.find(name);
    if (it != r.looks.end()) return it->second;
    // This lookup cannot miss: the constructor adds "default" and entries are replaced but not
    // removed.
    return r.looks.find(std::string_view("default"))->second;
}

void Material::Register(std::shared_ptr<Material> material) {
    if (!material) return;
    auto& r = registry();
    std::lock_guard guard(r.lock);
    // A name already present gets the new material, while holders of the old pointer keep the old
    // one.
    r.add(std::move(material));
}

} // namespace Ostrel::Platform
