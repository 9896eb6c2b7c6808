// Building the board from the loaded level: cells, floors and their borders, waffles, pieces with
// their masks, cages and collection boxes; and the grid's geometry.
#include <string>

#include "board/Cage.h"
#include "board/Node.h"
#include "board/TargetKind.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "board/itemGrid.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/ClipRect.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

constexpr float kPitch = itemGrid::kNodeSize;
constexpr float kBoxDrop = 0.55f;  // a collection box hangs under its cell
constexpr float kBoxReach = 0.8f;  // how far under the bottom row a box and its toy still show

// A layer shorter than the board reads as empty for the missing cells.
template <class T>
T LayerValue(const std::vector<T>& layer, int order) {
    return order >= 0 && static_cast<size_t>(order) < layer.size() ? layer[order] : T::NONE;
}

template <class T>
T* GetOrAdd(SceneObject& obj) {
    if (T* c = obj.GetComponent<T>()) return c;
    return obj.AddComponent<T>();
}

// A child of the cell at the cell's centre, cloned from the template at `path`.
SceneObject* CreateInCell(const std::string& path, Node& cell, const char* name, Vec3 offset = {}) {
    SceneObject* obj = cell.world().Instantiate(path, cell.gameObject);
    if (!obj) return nullptr;
    obj->name = name;
    obj->localPosition = cell.grid->NodeLocalPosition(cell.i, cell.j) + offset;
    return obj;
}

std::string TileTemplate(TILE_TYPE type) {
    switch (type) {
        case TILE_TYPE::LIGHT_TILE:
            return Configuration::LightTilePrefab();
        case TILE_TYPE::DARD_TILE:
            return Configuration::DarkTilePrefab();
        default:
            return Configuration::NoneTilePrefab();
    }
}

std::string WaffleTemplate(WAFFLE_TYPE type) {
    switch (type) {
        case WAFFLE_TYPE::WAFFLE_1:
            return Configuration::Waffle1();
        case WAFFLE_TYPE::WAFFLE_2:
            return Configuration::Waffle2();
        case WAFFLE_TYPE::WAFFLE_3:
            return Configuration::Waffle3();
        default:
            return {};
    }
}

void AddCollectionBox(Node& cell) { CreateInCell(Configuration::CollectibleBox(), cell, "Box", {0, -kBoxDrop, 0}); }

}  // namespace

void itemGrid::GenerateBoard() {
    StageLoader* level = StageLoader::instance.get();
    if (!level) {
        Log::Error("GenerateBoard: no level loaded");
        return;
    }
    if (!nodes.empty()) return;  // built once per level
    rows_ = level->row > 0 ? level->row : 0;
    columns_ = level->column > 0 ? level->column : 0;
    firstNodePosition = Vec3::zero();

    nodes.reserve(static_cast<size_t>(rows_) * columns_);
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < columns_; ++j) {
            SceneObject* obj = world().Instantiate(Configuration::NodePrefab(), gameObject);
            if (!obj) obj = world().CreateObject("", gameObject);
            obj->name = "Node " + std::to_string(NodeOrder(i, j));
            Node* node = GetOrAdd<Node>(*obj);
            node->grid = this;
            node->i = i;
            node->j = j;
            nodes.emplace_back(node);
        }
    }
    GenerateTileLayer();
    GenerateTileBorder();
    GeneratebreakableLayer();
    GenerateItemLayer();
    GenerateCageLayer();
    GenerateCollectibleBoxByColumn();
    GenerateCollectibleBoxByNode();
    MaskBoard();
}

// Pieces show only over the cells: new ones slide in from under the top edge instead of being drawn
// over the panels above. Below the bottom row the mask reaches far enough for the collection boxes.
void itemGrid::MaskBoard() {
    if (rows_ <= 0 || columns_ <= 0) return;
    auto* mask = gameObject->GetComponent<ClipRect>();
    if (!mask) mask = gameObject->AddComponent<ClipRect>();
    const Vec3 first = NodeLocalPosition(0, 0), last = NodeLocalPosition(rows_ - 1, columns_ - 1);
    const float top = first.y + kPitch / 2, bottom = last.y - kPitch / 2 - kBoxReach;
    const float left = first.x - kPitch / 2, right = last.x + kPitch / 2;
    mask->center = {(left + right) / 2, (top + bottom) / 2, 0};
    mask->width = right - left;
    mask->height = top - bottom;
    mask->layers = {"Items"};
}

void itemGrid::GenerateTileLayer() {
    const StageLoader& level = *StageLoader::instance;
    for (auto& ref : nodes) {
        Node& cell = *ref;
        const TILE_TYPE type = LayerValue(level.tileLayerData, cell.OrderOnBoard());
        SceneObject* obj = CreateInCell(TileTemplate(type), cell, "Tile");
        // Every cell needs its tile: the neighbourhood questions read it.
        if (!obj) {
            obj = world().CreateObject("Tile", cell.gameObject);
            obj->localPosition = NodeLocalPosition(cell.i, cell.j);
        }
        Tile* tile = GetOrAdd<Tile>(*obj);
        tile->type = type;
        tile->node = &cell;
        cell.tile = tile;
    }
}

// After every tile exists: a border depends on the tiles of all eight neighbours.
void itemGrid::GenerateTileBorder() {
    for (auto& cell : nodes)
        if (cell->tile) cell->tile->SetBorder();
}

void itemGrid::GeneratebreakableLayer() {
    const StageLoader& level = *StageLoader::instance;
    for (auto& ref : nodes) {
        Node& cell = *ref;
        const WAFFLE_TYPE type = LayerValue(level.breakableLayerData, cell.OrderOnBoard());
        const std::string path = WaffleTemplate(type);
        if (path.empty()) continue;
        SceneObject* obj = CreateInCell(path, cell, "Waffle");
        if (!obj) continue;
        Waffle* waffle = GetOrAdd<Waffle>(*obj);
        waffle->type = type;
        waffle->node = &cell;
        cell.waffle = waffle;
    }
}

// Random kinds are drawn here, one draw per cell in row-major order; every cell that can hold a
// piece gets a mask, with or without a piece.
void itemGrid::GenerateItemLayer() {
    const StageLoader& level = *StageLoader::instance;
    for (auto& ref : nodes) {
        Node& cell = *ref;
        if (!cell.CanStoreItem()) continue;
        cell.GenerateItem(LayerValue(level.itemLayerData, cell.OrderOnBoard()));
        CreateInCell(Configuration::Mask(), cell, "Mask");
    }
}

// A cage is placed whatever the cell holds.
void itemGrid::GenerateCageLayer() {
    const StageLoader& level = *StageLoader::instance;
    for (auto& ref : nodes) {
        Node& cell = *ref;
        const LOCK_TYPE type = LayerValue(level.lockLayerData, cell.OrderOnBoard());
        if (type != LOCK_TYPE::LOCK_1) continue;
        SceneObject* obj = CreateInCell(Configuration::Lock1(), cell, "Lock");
        if (!obj) continue;
        Cage* cage = GetOrAdd<Cage>(*obj);
        cage->type = type;
        cage->node = &cell;
        cell.cage = cage;
    }
}

void itemGrid::GenerateCollectibleBoxByColumn() {
    const StageLoader& level = *StageLoader::instance;
    if (!HasTarget(level, TARGET_TYPE::COLLECTIBLE)) return;
    for (int c : level.collectibleCollectColumnMarkers) {
        Node* bottom = GetNode(rows_ - 1, c);
        if (bottom && bottom->CanStoreItem()) AddCollectionBox(*bottom);
    }
}

// A collection cell gets its box whatever its floor.
void itemGrid::GenerateCollectibleBoxByNode() {
    const StageLoader& level = *StageLoader::instance;
    if (!HasTarget(level, TARGET_TYPE::COLLECTIBLE)) return;
    const auto& markers = level.collectibleCollectNodeMarkers;
    for (auto& cell : nodes)
        for (int order : markers)
            if (order == cell->OrderOnBoard()) {
                AddCollectionBox(*cell);
                break;
            }
}

int itemGrid::NodeOrder(int i, int j) const { return i * columns_ + j; }

Vec3 itemGrid::NodeLocalPosition(int i, int j) {
    if (firstNodePosition == Vec3::zero()) firstNodePosition = CalculateFirstNodePosition();
    return {firstNodePosition.x + kPitch * j, firstNodePosition.y - kPitch * i, 0};
}

// Centred horizontally on the board's origin, one unit below vertical centring.
Vec3 itemGrid::CalculateFirstNodePosition() const { return {-0.375f * (columns_ - 1), 0.375f * (rows_ - 1) - 1.0f, 0}; }

std::vector<Item*> itemGrid::GetListItems() const {
    std::vector<Item*> items;
    items.reserve(nodes.size());
    for (auto& cell : nodes) items.push_back(cell ? cell->item.get() : nullptr);
    return items;
}

Vec3 itemGrid::ColumnFirstItemPosition(int i, int j) const {
    for (int r = i;; ++r) {
        const Node* cell = GetNode(r, j);
        if (!cell) return Vec3::zero();
        // Pieces hang under cells at the board's origin, so this is the piece's place on the board.
        if (const Item* piece = cell->item.get()) return piece->gameObject->localPosition;
    }
}
