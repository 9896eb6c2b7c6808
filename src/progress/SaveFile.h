// The save file's envelope: one string wrapped in the .NET binary-serialisation records
// (header, string object, message end), so files stay byte-compatible with existing saves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace SaveFile {
// Header record, string record (object id 1, 7-bit length, the text's bytes), message end.
std::string Encode(std::string_view text);

// The text inside a file written by Encode, or nothing when the bytes are anything else:
// truncated, another record layout, or bytes after the message end. `why` says what was wrong.
std::optional<std::string> Decode(std::string_view bytes, std::string* why = nullptr);
}  // namespace SaveFile
