// The error a malformed level file raises to whoever asked for the load; its text says what is
// wrong and where in the file (`layers[2]: no "data"`).
#pragma once

#include <stdexcept>

class LevelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
