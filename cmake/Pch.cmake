# Precompiled headers: the standard library and nlohmann-json are parsed once per library and once
# for all test programs, not once per file (they were about half of a debug file's compile time).
# Only outside headers go in, so a change to the game's own headers rebuilds nothing extra. The
# release build leaves them out (GAME_PCH OFF): it compiles every file on its own includes, so a
# missing include still fails a build.
set(GAME_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdlib> <cstring> <deque> <filesystem>
  <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream> <string> <string_view>
  <unordered_map> <utility> <vector> <nlohmann/json.hpp>)

# A target that compiles its own precompiled header.
function(game_pch target)
  if(GAME_PCH)
    target_precompile_headers(${target} PRIVATE ${GAME_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# A target with the same compile options as OWNER, reading OWNER's precompiled header.
function(game_pch_reuse target owner)
  if(GAME_PCH)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()
