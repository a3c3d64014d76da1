// Keeps the game library non-empty until the framework lands.
namespace game_framework_placeholder {}
