// The version the game reports with --version.
namespace runchase {
const char* GameVersion() { return RUNCHASE_VERSION; }
}  // namespace runchase
