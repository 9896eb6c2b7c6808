// Level files for tests, drawn as text so a fixture reads at a glance. Rows are separated by
// "/", cells by blanks: LevelBuilder("B B G / . R R").
//   pieces:  B G O P R Y plain colours, ? random colour, M marshmallow, . nothing, or a piece tile name
//   floor:   L light (the default), D dark, _ none, = pass-through, . nothing
//   waffles: 1 2 3 layers, . nothing;  locks: X cage, . nothing
// Every level uses the shared tile set; properties start from a plain four-colour level.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

class LevelBuilder {
public:
    explicit LevelBuilder(std::string_view pieces);

    LevelBuilder& Floor(std::string_view picture);
    LevelBuilder& Waffles(std::string_view picture);
    LevelBuilder& Locks(std::string_view picture);
    LevelBuilder& Set(const std::string& property, nlohmann::ordered_json value);
    LevelBuilder& Without(const std::string& property);

    // The older layout: tiles keyed by id, properties as one flat object.
    nlohmann::ordered_json Json() const;
    std::string Text() const { return Json().dump(); }
    // The same level as a current editor saves it.
    std::string EditorText() const { return ToEditorLayout(Json()).dump(); }
    static nlohmann::ordered_json ToEditorLayout(const nlohmann::ordered_json& level);

private:
    using Grid = std::vector<std::vector<std::string>>;
    Grid Checked(std::string_view picture) const;

    Grid pieces_, floor_, waffles_, locks_;
    nlohmann::ordered_json properties_;
};
