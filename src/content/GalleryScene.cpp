// The gallery (`tapfall gallery`): every template in a grid with its accessor name under it, so
// the art can be reviewed at a glance. Effects replay in a loop; pictures that play no part on
// screen (the cell mask, the hole tile) are shown faintly.
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "content/Templates.h"
#include "model/Configuration.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/ParticlePool.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {

// Five entries a row and a dozen rows a page keep every name large enough to read on the portrait
// screen; the arrow keys (or a press on either half of the page's heading) turn the pages.
constexpr int kColumns = 5;
constexpr int kRowsPerPage = 11;
int gPage = 0;
// World units between entries; wider than tall, so the names have room.
constexpr float kPitchX = 1.3f, kPitchY = 1.0f;
constexpr float kSectionGap = 0.2f;
constexpr float kMargin = 0.3f;
constexpr float kHeadingRoom = 0.6f;
constexpr Vec3 kPictureCentre{0, 0.22f, 0};  // relative to the entry, above its label
constexpr float kPictureWidth = 0.9f, kPictureHeight = 0.46f;
constexpr Vec3 kLabelCentre{0, -0.26f, 0};  // room for three lines inside the plate
constexpr float kLabelFont = 0.15f;         // world units
constexpr size_t kLabelLine = 14;           // characters a label line holds before it breaks
constexpr float kHiddenAlpha = 0.4f;

// Keeps a canvas element over a point of the world, and at a world size, whatever the window's
// shape: the gallery mixes sprites (placed by the camera) with canvas pieces and labels.
class PinToWorld : public Component {
public:
    Vec3 worldPoint;
    float boxWidth = 0, boxHeight = 0;  // fit the element's rectangle in this; 0 keeps its size
    float fontHeight = 0;               // the text's size in world units; 0 keeps it

    void Update() override { Place(); }

    void Place() {
        const Camera* cam = Camera::main.get();
        const Canvas* canvas = CanvasOf(gameObject);
        if (!cam || !canvas) return;
        const int w = cam->pixelWidth, h = cam->pixelHeight;
        const float unitsPerWorld = cam->pixelsPerUnit() / canvas->ScaleFactor(w, h);
        gameObject->localPosition = canvas->ScreenToCanvas(cam->WorldToScreenPoint(worldPoint), w, h);
        auto* rt = gameObject->GetComponent<RectTransform>();
        if (rt && boxWidth > 0 && rt->width > 0 && rt->height > 0) {
            const float k = std::min(boxWidth * unitsPerWorld / rt->width, boxHeight * unitsPerWorld / rt->height);
            gameObject->localScale = {k, k, 1};
        }
        if (auto* text = gameObject->GetComponent<Text>(); text && fontHeight > 0) {
            text->fontSize = fontHeight * unitsPerWorld;
            if (rt) {
                rt->width = kPitchX * unitsPerWorld;
                rt->height = 3.5f * text->fontSize;
            }
        }
    }
};

// Restarts the bursts under its object now and then, so effects can be seen without playing.
class Replay : public Component {
public:
    double next = 0;
    float period = 1;

    void Update() override {
        if (world().time() < next) return;
        next = world().time() + period;
        std::vector<ParticleBurst*> bursts;
        gameObject->GetComponentsInChildren(bursts);
        for (ParticleBurst* b : bursts) {
            // A finished burst has hidden its own object; show the way down to it again.
            for (SceneObject* o = b->gameObject; o && o != gameObject; o = o->parent()) o->SetActive(true);
            b->Restart();
        }
    }
};

struct Entry {
    std::string label;
    std::string path;
};

// Sections in drawing order, each starting on a new row; an entry joins the first that takes it.
struct Section {
    std::function<bool(std::string_view name, std::string_view path)> takes;
    int perRow;
    std::vector<Entry> entries;
};

bool IsColourEffect(std::string_view name, std::string_view path) {
    if (path.starts_with("Stripes/")) return true;
    if (!path.starts_with("Effects/")) return false;
    return (name.back() >= '1' && name.back() <= '6') || name.ends_with("BoxExplosion") ||
           name.ends_with("CookieExplosion");
}

std::vector<Section> Sections() {
    using V = std::string_view;
    return {
        {[](V n, V) { return n == "NodePrefab" || n.ends_with("TilePrefab") || n == "Mask" || n == "CollectibleBox"; },
         10},
        {[](V, V p) { return p.ends_with('/'); }, 9},  // the border pieces of one side per row
        {[](V n, V p) { return p.starts_with("Prefabs/items/") && n != "ItemColorCone"; }, 10},  // two colours per row
        {[](V n, V) {
             return n == "ItemColorCone" || n == "Breakable" || n.starts_with("Waffle") || n == "Lock1" ||
                    n == "ColumnRowBreaker" || n.starts_with("Generic");
         },
         10},
        {[](V n, V) { return n.starts_with("Rocket"); }, 10},
        {[](V n, V) { return n.starts_with("ToyMine"); }, 10},
        {[](V n, V) { return n.starts_with("LegoBox"); }, 10},
        {[](V n, V) { return n.starts_with("Collectible"); }, 10},
        {IsColourEffect, 10},  // two colours per row
        {[](V, V p) {
             return p.starts_with("Effects/") || p.starts_with("Prefabs/Play/UI/") || p.starts_with("Prefabs/Map/");
         },
         10},
        {[](V, V p) { return p.starts_with("Prefabs/Play/Help/"); }, 10},
        {[](V, V) { return true; }, 10},  // anything added later still shows
    };
}

std::vector<Section> Catalogue() {
    std::vector<Section> sections = Sections();
    std::vector<std::string> seen;
    for (const auto& entry : Configuration::AllResourcePaths()) {
        const auto& [name, path] = entry;
        Section& s = *std::find_if(sections.begin(), sections.end(),
                                   [&](const Section& s) { return s.takes(entry.first, entry.second); });
        if (path.ends_with('/')) {
            for (const std::string& border : BorderTemplateNames(path)) s.entries.push_back({border, path + border});
            continue;
        }
        // Two accessors may share a template; show it once under both names.
        if (std::find(seen.begin(), seen.end(), path) != seen.end()) {
            for (Section& other : sections)
                for (Entry& e : other.entries)
                    if (e.path == path) e.label += " = " + name;
            continue;
        }
        seen.push_back(path);
        s.entries.push_back({name, path});
    }
    return sections;
}

// Breaks a long name into short lines at its word boundaries (underscores, spaces, a capital
// after a small letter, the number at the end); only newlines are added, nothing is removed.
std::string ShortLines(const std::string& label) {
    auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::vector<std::string> words(1);
    for (size_t i = 0; i < label.size(); ++i) {
        const char a = i > 0 ? label[i - 1] : '\0', b = label[i];
        if (i > 0 && (a == '_' || a == ' ' || (lower(a) && upper(b)) || (!digit(a) && digit(b)))) words.emplace_back();
        words.back() += b;
    }
    std::string out, line;
    for (const std::string& w : words) {
        if (!line.empty() && line.size() + w.size() > kLabelLine) {
            out += line + "\n";
            line.clear();
        }
        line += w;
    }
    return out + line;
}

struct Bounds {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    void Add(Vec3 c, float halfW, float halfH) {
        minX = std::min(minX, c.x - halfW), maxX = std::max(maxX, c.x + halfW);
        minY = std::min(minY, c.y - halfH), maxY = std::max(maxY, c.y + halfH);
    }
    bool empty() const { return minX > maxX; }
};

// What a clone covers around its own origin: its sprites, and how far its bursts throw.
Bounds Extent(SceneObject* clone) {
    Bounds b;
    const Vec3 origin = clone->position();
    std::vector<SpriteRenderer*> sprites;
    clone->GetComponentsInChildren(sprites);
    for (const SpriteRenderer* s : sprites) {
        const Vec3 scale = s->gameObject->lossyScale();
        b.Add(s->gameObject->position() - origin, std::abs(s->sprite.width * scale.x) / 2,
              std::abs(s->sprite.height * scale.y) / 2);
    }
    std::vector<ParticleBurst*> bursts;
    clone->GetComponentsInChildren(bursts);
    for (const ParticleBurst* p : bursts) {
        const float r = p->speed * p->lifetime * 0.3f + p->particle.width * std::max(p->startScale, p->endScale) / 4;
        b.Add(p->gameObject->position() - origin, r, r);
    }
    return b;
}

bool OnCanvasOnly(SceneObject* clone) {
    std::vector<SpriteRenderer*> sprites;
    clone->GetComponentsInChildren(sprites);
    return clone->GetComponent<RectTransform>() && sprites.empty();
}

void ShowEntry(World& world, SceneObject* cell, SceneObject* canvas, const Entry& e, int index) {
    const Vec3 at = cell->position();
    auto* plate = world.CreateObject("Plate", cell)->AddComponent<SpriteRenderer>();
    plate->sprite = {"sprites/gallery_plate.svg", kPitchX - 0.06f, kPitchY - 0.06f};
    plate->sortingLayerName = "Background";

    auto* label = world.CreateObject(e.label + " label", canvas);
    label->AddComponent<RectTransform>();
    auto* text = label->AddComponent<Text>();
    text->text = ShortLines(e.label);
    text->color = {1, 1, 1, 0.85f};
    text->bold = false;
    auto* pin = label->AddComponent<PinToWorld>();
    pin->worldPoint = at + kLabelCentre;
    pin->fontHeight = kLabelFont;
    pin->Place();

    const ObjectTemplate* t = Resources::Template(e.path);
    if (!t) return;  // the label alone shows that it is missing
    auto* holder = world.CreateObject("Show", cell);
    SceneObject* clone = world.Instantiate(*t, holder);
    if (OnCanvasOnly(clone)) {
        clone->SetParent(canvas, false);
        if (auto* rt = clone->GetComponent<RectTransform>(); rt->stretch) {
            rt->stretch = false;  // a full-screen picture, shown as a thumbnail of the reference screen
            rt->width = 720, rt->height = 1280;
        }
        auto* p = clone->AddComponent<PinToWorld>();
        p->worldPoint = at + kPictureCentre;
        p->boxWidth = kPictureWidth, p->boxHeight = kPictureHeight;
        p->Place();
        return;
    }
    std::vector<SpriteRenderer*> sprites;
    clone->GetComponentsInChildren(sprites);
    for (SpriteRenderer* s : sprites)
        if (s->color.a == 0) s->color.a = kHiddenAlpha;
    const Bounds b = Extent(clone);
    if (!b.empty()) {
        const float k = std::min(kPictureWidth / (b.maxX - b.minX), kPictureHeight / (b.maxY - b.minY));
        const Vec3 centre{(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, 0};
        holder->localScale = {k, k, 1};
        holder->localPosition = kPictureCentre - centre * k;
    }
    std::vector<ParticleBurst*> bursts;
    clone->GetComponentsInChildren(bursts);
    if (!bursts.empty()) {
        auto* replay = holder->AddComponent<Replay>();
        float lifetime = 0;
        for (const ParticleBurst* p : bursts) lifetime = std::max(lifetime, p->lifetime);
        replay->period = lifetime + 0.6f;
        replay->next = 0.75 + 0.015 * (index % 10);  // a still frame at one second catches them in full flight
    }
}

// The sections cut into rows of at most kColumns and the rows into pages; a section too long for
// the rest of a page goes on over the next.
struct Row {
    std::vector<const Entry*> entries;
    bool startsSection = false;
};
std::vector<std::vector<Row>> Pages(const std::vector<Section>& sections) {
    std::vector<std::vector<Row>> pages(1);
    for (const Section& s : sections) {
        const int perRow = std::min(s.perRow, kColumns);
        for (size_t i = 0; i < s.entries.size(); i += size_t(perRow)) {
            Row row;
            row.startsSection = i == 0;
            for (size_t k = i; k < std::min(s.entries.size(), i + size_t(perRow)); ++k)
                row.entries.push_back(&s.entries[k]);
            // A section's first row starts a new page when it could not show with a row after it.
            const int room = kRowsPerPage - int(pages.back().size());
            if (room <= 0 || (row.startsSection && room < 2 && s.entries.size() > size_t(perRow)))
                if (!pages.back().empty()) pages.emplace_back();
            pages.back().push_back(std::move(row));
        }
    }
    return pages;
}

// Turns the pages: the arrow keys, or a press on the left or right of the screen's heading strip.
// The back key leaves the gallery.
class GalleryPager : public Component {
public:
    int pages = 1;
    void Update() override {
        const auto& in = world().input();
        if (in.back) {  // a review screen: the back key closes it
            world().Quit();
            return;
        }
        int step = in.keys.moveX;
        const Camera* cam = Camera::main.get();
        if (!step && in.pointer.pressed && cam && in.pointer.screenPosition.y > cam->pixelHeight * 0.94f)
            step = in.pointer.screenPosition.x < cam->pixelWidth * 0.5f ? -1 : 1;
        if (!step || pages <= 1) return;
        gPage = ((gPage + step) % pages + pages) % pages;
        world().LoadScene("Gallery");
    }
};

void BuildGallery(World& world) {
    const std::vector<Section> sections = Catalogue();
    const std::vector<std::vector<Row>> pages = Pages(sections);
    gPage = std::clamp(gPage, 0, int(pages.size()) - 1);
    const std::vector<Row>& page = pages[size_t(gPage)];
    int gaps = 0;
    for (size_t r = 1; r < page.size(); ++r) gaps += page[r].startsSection ? 1 : 0;
    const float height = page.size() * kPitchY + gaps * kSectionGap;
    const float width = kColumns * kPitchX;

    auto* cam = world.CreateObject("Main Camera")->AddComponent<Camera>();
    // Room above the grid for the page's heading.
    cam->orthographicSize = height / 2 + kMargin + kHeadingRoom / 2;
    cam->gameObject->localPosition = {0, kHeadingRoom / 2, 0};
    cam->minVisibleWidth = width + 2 * kMargin;
    auto* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* root = world.CreateObject("Gallery");
    world.CreateObject("GalleryPager")->AddComponent<GalleryPager>()->pages = int(pages.size());
    auto* heading = world.CreateObject("Page", canvas);
    auto* headingRect = heading->AddComponent<RectTransform>();
    headingRect->anchor = {0.5f, 1, 0};
    headingRect->width = 700;
    headingRect->height = 50;
    heading->localPosition = {0, -32, 0};
    auto* headingText = heading->AddComponent<Text>();
    headingText->text = "< page " + std::to_string(gPage + 1) + " of " + std::to_string(pages.size()) + " >";
    headingText->fontSize = 30;
    headingText->color = {1, 1, 1, 0.9f};

    float y = height / 2 - kPitchY / 2;
    int index = gPage * 1000;  // effects on different pages need not start together
    for (size_t r = 0; r < page.size(); ++r) {
        if (r > 0) y -= kPitchY + (page[r].startsSection ? kSectionGap : 0.0f);
        for (size_t col = 0; col < page[r].entries.size(); ++col) {
            const Entry& e = *page[r].entries[col];
            auto* cell = world.CreateObject(e.label, root);
            cell->localPosition = {(float(col) - (kColumns - 1) / 2.0f) * kPitchX, y, 0};
            ShowEntry(world, cell, canvas, e, index++);
        }
    }
}

}  // namespace

void RegisterGalleryScene() { World::RegisterScene("Gallery", BuildGallery); }

int SetGalleryPage(int page) { return std::exchange(gPage, page); }
int GalleryPages() { return int(Pages(Catalogue()).size()); }
