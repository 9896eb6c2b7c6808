#include "platform/JsonText.h"

#include <algorithm>

namespace {
// The text before `offset` decides the line and column of the byte at `offset`.
void Locate(std::string_view text, std::size_t offset, JsonText::Failure& failure) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    failure.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t newline = before.rfind('\n');
    failure.column = offset - (newline == std::string_view::npos ? 0 : newline + 1) + 1;
}

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." keeps
// only what went wrong; the location is ours, the same for every kind of failure.
std::string Cause(const char* what) {
    std::string text = what;
    if (text.rfind("[json.", 0) == 0)
        if (const std::size_t close = text.find("] "); close != std::string::npos) text.erase(0, close + 2);
    if (text.rfind("parse error", 0) == 0)
        if (const std::size_t colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
    return text;
}

// Where the first array or object deeper than `most` opens. Only asked after the parser refused
// it, so the text before that point is valid JSON and strings are where the parser saw them.
std::size_t FirstTooDeep(std::string_view text, int most) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > most) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// The library's own tree builder, refusing to open an array or object beyond `most`. Returning
// false stops the parser at once, so nothing deeper is ever built.
template <class BasicJson>
class LimitedBuilder : public nlohmann::detail::json_sax_dom_parser<BasicJson> {
    using Base = nlohmann::detail::json_sax_dom_parser<BasicJson>;

public:
    LimitedBuilder(BasicJson& result, int most) : Base(result, false), most_(most) {}

    bool start_object(std::size_t elements) { return Open() && Base::start_object(elements); }
    bool start_array(std::size_t elements) { return Open() && Base::start_array(elements); }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        errorAt_ = position;
        cause_ = Cause(e.what());
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t errorAt() const { return errorAt_; }
    const std::string& cause() const { return cause_; }

private:
    bool Open() {
        if (++depth_ <= most_) return true;
        tooDeep_ = true;
        return false;
    }

    int most_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::size_t errorAt_ = 0;
    std::string cause_;
};

template <class BasicJson>
std::optional<BasicJson> ParseLimited(std::string_view text, JsonText::Failure& failure, int most) {
    BasicJson result;
    LimitedBuilder<BasicJson> builder(result, most);
    if (BasicJson::sax_parse(text.begin(), text.end(), &builder)) return result;
    failure = {};
    if (builder.tooDeep()) {
        failure.tooDeep = true;
        failure.what = "arrays and objects nested more than " + std::to_string(most) + " deep";
        Locate(text, FirstTooDeep(text, most), failure);
    } else {
        failure.what = builder.cause().empty() ? "not JSON" : builder.cause();
        // The parser counts the bytes it has read, the offending one among them.
        Locate(text, builder.errorAt() > 0 ? builder.errorAt() - 1 : 0, failure);
    }
    return std::nullopt;
}
}  // namespace

namespace JsonText {
std::string Failure::Located() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

std::optional<nlohmann::json> Parse(std::string_view text, Failure& failure, int mostNesting) {
    return ParseLimited<nlohmann::json>(text, failure, mostNesting);
}

std::optional<nlohmann::ordered_json> ParseOrdered(std::string_view text, Failure& failure, int mostNesting) {
    return ParseLimited<nlohmann::ordered_json>(text, failure, mostNesting);
}
}  // namespace JsonText
