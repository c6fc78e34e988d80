/*
 * Each call forwards to the current engine, which holds the templates, so an engine must exist
 * before anything is registered or looked up.
 */
#include "platform/core/ObjectTemplates.h"

#include "platform/core/Engine.h"

namespace Ostrel::Platform {

void ObjectTemplates::Register(std::string name, Builder builder) {
    Engine::current().registerTemplate(std::move(name), std::move(builder));
}

bool ObjectTemplates::Has(std::string_view name) { return Engine::current().hasTemplate(name); }

GameObject* ObjectTemplates::Get(std::string_view name) { return Engine::current().getTemplate(name); }

} // namespace Ostrel::Platform
