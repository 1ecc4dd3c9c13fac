#pragma once
// The demo scene that shows the platform at work: a field backdrop, a kit-tinted figure playing a
// looping flip-book, a text label and a button that plays a shot and a click.
namespace engine {
class Node;
}

namespace runchase {
void BuildDemoScene(engine::Node* root);
}
