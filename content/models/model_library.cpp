/*
 * Ties model names to the functions that build them and keeps the results. A lookup goes to the
 * library's map first and to the fixed table only on a miss, after which the new model is stored
 * through add(), where its build errors reach the log. spawnModel() takes the same path through
 * the world's own library and then places a copy in the scene.
 */
#include "content/models/model_library.h"

#include "platform/core/world.h"

namespace models {

namespace {

struct Entry {
    std::string name;
    std::function<engine::Model()> build;
};

// Filled by the lambda on the first call and constant afterwards, so pointers to its entries stay
// valid. Its order is the order of modelNames() and of buildAll().
const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t;
        for (int i = 0; i < kFarmerCount; ++i)
            t.push_back({"Farmer " + std::to_string(i + 1), [i] { return farmer(i); }});
        t.push_back({"Tractor", tractor});
        t.push_back({"Harvester", harvester});
        t.push_back({"Pickup", pickup});
        t.push_back({"Front Loader", frontLoader});
        t.push_back({"Trailer", trailer});
        t.push_back({"Drone", drone});
        const std::pair<const char*, FieldType> crops[] = {{"Wheat", FieldType::Wheat},
                                                           {"Corn", FieldType::Corn},
                                                           {"Pumpkin", FieldType::pumpkin},
                                                           {"Watermelon", FieldType::Watermellon},
                                                           {"Mix", FieldType::Mix}};
        // Each crop gives five entries: for wheat, "Wheat 0" to "Wheat 3" and then "Wheat Plant".
        for (const auto& [name, type] : crops) {
            for (int stage = 0; stage < kCropStages; ++stage)
                t.push_back({std::string(name) + " " + std::to_string(stage),
                             [type = type, stage] { return cropPatch(type, stage); }});
            t.push_back({std::string(name) + " Plant", [type = type] { return cropPlant(type); }});
        }
        for (int stage = 0; stage < kCropStages; ++stage) {
            t.push_back({"Tomato Plant " + std::to_string(stage), [stage] { return tomatoPlant(stage); }});
            t.push_back({"Fruit Tree " + std::to_string(stage), [stage] { return fruitTree(stage); }});
        }
        t.push_back({"Cow", cow});
        t.push_back({"Chicken", chicken});
        t.push_back({"Hay Bale", hayBale});
        t.push_back({"Seed Crate", seedCrate});
        t.push_back({"Snow Bank", snowBank});
        // These names count from 1 but the variants from 0, so "Tree 1" builds tree(0).
        for (int v = 0; v < 3; ++v) {
            t.push_back({"Tree " + std::to_string(v + 1), [v] { return tree(v); }});
            t.push_back({"Bush " + std::to_string(v + 1), [v] { return bush(v); }});
            t.push_back({"Rock " + std::to_string(v + 1), [v] { return rock(v); }});
        }
        t.push_back({"Barn", barn});
        t.push_back({"Silo", silo});
        t.push_back({"Farmhouse", farmhouse});
        t.push_back({"Greenhouse", greenhouse});
        t.push_back({"Shed", shed});
        t.push_back({"Garage", garage});
        t.push_back({"Stable", stable});
        t.push_back({"Windmill", windmill});
        // Builders with parameters need a lambda to fit the argument-free signature, even
        // ground(), because a default argument is not part of a function's type.
        t.push_back({"Fence", [] { return fence(6.0f); }});
        t.push_back({"Farm Gate", farmGate});
        t.push_back({"Road", [] { return road(40.0f, 5.0f); }});
        t.push_back({"Pond", [] { return pond(4.0f); }});
        t.push_back({"Ground", [] { return ground(); }});
        return t;
    }();
    return table;
}

const Entry* entryNamed(std::string_view name) {
    for (const Entry& e : entries())
        if (e.name == name)
            return &e;
    return nullptr;
}

} // namespace

std::vector<std::string> modelNames() {
    std::vector<std::string> out;
    for (const Entry& e : entries())
        out.push_back(e.name);
    return out;
}

const engine::Model* ModelLibrary::find(std::string_view name) {
    // The map's transparent comparison lets a string_view be looked up without making a string.
    if (const auto it = m_models.find(name); it != m_models.end())
        return &it->second;
    const Entry* e = entryNamed(name);
    if (e == nullptr) {
        world().log().error("No model \"" + std::string(name) + "\" in the library");
        return nullptr;
    }
    return &add(e->name, e->build());
}

void ModelLibrary::buildAll() {
    // Checked before building, because emplace in add() would keep the old model and throw the new
    // one away.
    for (const Entry& e : entries())
        if (m_models.find(e.name) == m_models.end())
            add(e.name, e.build());
}

const engine::Model& ModelLibrary::add(const std::string& name, engine::Model model) {
    // A model with errors is logged but still stored, so its errors are reported once and not at
    // every lookup.
    for (const std::string& error : model.errors)
        world().log().error("Model \"" + name + "\": " + error);
    // Map nodes do not move on later inserts, so the returned reference outlasts them.
    return m_models.emplace(name, std::move(model)).first->second;
}

engine::Object* spawnModel(engine::World& world, std::string_view name, engine::Object* parent) {
    const engine::Model* model = world.service<ModelLibrary>().find(name);
    if (model == nullptr)
        return nullptr;
    return &engine::instantiateModel(world, *model, parent);
}

} // namespace models
