#pragma once
// The game's face on the house-ad card: a floodlit ground at night with a ball in flight, the game's
// name and a line asking to play the next chase.
namespace engine {
class Game;
}

namespace runchase {

// Registers the face's picture and gives the face to the game's house-ad cards.
void UseHouseAdFace(engine::Game& game);

}  // namespace runchase
