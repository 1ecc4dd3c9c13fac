// Placeholder until the SDL renderer lands.
#include "engine/render/Renderer.h"
namespace engine {
std::unique_ptr<Renderer> Renderer::CreateWindow(const std::string&) { return nullptr; }
std::unique_ptr<Renderer> Renderer::CreateOffscreen(int, int) { return nullptr; }
}  // namespace engine
