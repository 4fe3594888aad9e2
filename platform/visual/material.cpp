/*
 * Stores a material's named values in three small vectors: colours with vectors, floats, and
 * keywords. Setters look an entry up by name and overwrite it or append a new one; getters fall
 * back to zero values. Changes made through these methods also raise m_revision, so a reader can
 * compare one number instead of every property.
 */
#include "platform/visual/material.h"

#include <algorithm>

namespace engine {

// Properties are few per material (a handful), so flat vectors searched in order beat maps.

Material::Material(std::string name, Color color, std::string shader)
    : m_name(std::move(name)), m_shader(std::move(shader)) {
    setColor(color);
    // setColor has just counted as a change, so the counter is put back: a new material starts at
    // revision 0 with "_Color" as its first vector property.
    m_revision = 0;
}

void Material::setName(std::string name) {
    m_name = std::move(name);
    ++m_revision;
}

void Material::setShader(std::string shader) {
    m_shader = std::move(shader);
    ++m_revision;
}

Material::VectorProperty* Material::findVector(std::string_view property) {
    for (VectorProperty& p : m_vectors)
        if (p.name == property)
            return &p;
    return nullptr;
}

const Material::VectorProperty* Material::findVector(std::string_view property) const {
    for (const VectorProperty& p : m_vectors)
        if (p.name == property)
            return &p;
    return nullptr;
}

void Material::setVectorProperty(std::string_view property, Vec4 v, bool isColor) {
    if (VectorProperty* p = findVector(property)) {
        p->value = v;
        // The flag follows the latest setter: setVector on "_Color" keeps the entry's place in the
        // list but marks it as a plain vector.
        p->isColor = isColor;
    } else {
        m_vectors.push_back({std::string(property), v, isColor});
    }
    // Values are not compared, so setting the same value again still raises the revision.
    ++m_revision;
}

void Material::setColor(std::string_view property, Color c) {
    setVectorProperty(property, Vec4(c.r, c.g, c.b, c.a), true);
}

Color Material::getColor(std::string_view property) const {
    const VectorProperty* p = findVector(property);
    if (p == nullptr)
        return Color::clear();
    return {p->value.x, p->value.y, p->value.z, p->value.w};
}

void Material::setVector(std::string_view property, Vec4 v) {
    setVectorProperty(property, v, false);
}

Vec4 Material::getVector(std::string_view property) const {
    const VectorProperty* p = findVector(property);
    return p != nullptr ? p->value : Vec4(0.0f);
}

void Material::setFloat(std::string_view property, float v) {
    // Floats have a store of their own, so one name can hold a float and a vector at the same
    // time.
    for (FloatProperty& p : m_floats)
        if (p.name == property) {
            p.value = v;
            ++m_revision;
            return;
        }
    m_floats.push_back({std::string(property), v});
    ++m_revision;
}

float Material::getFloat(std::string_view property) const {
    for (const FloatProperty& p : m_floats)
        if (p.name == property)
            return p.value;
    return 0.0f;
}

bool Material::hasProperty(std::string_view property) const {
    if (findVector(property) != nullptr)
        return true;
    return std::any_of(m_floats.begin(), m_floats.end(),
                       [&](const FloatProperty& p) { return p.name == property; });
}

void Material::enableKeyword(std::string_view keyword) {
    // Leaving early keeps each keyword in the list once and the revision unchanged.
    if (isKeywordEnabled(keyword))
        return;
    m_keywords.emplace_back(keyword);
    ++m_revision;
}

void Material::disableKeyword(std::string_view keyword) {
    const auto before = m_keywords.size();
    std::erase_if(m_keywords, [&](const std::string& k) { return k == keyword; });
    if (m_keywords.size() != before)
        ++m_revision;
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
    return std::find(m_keywords.begin(), m_keywords.end(), keyword) != m_keywords.end();
}

} // namespace engine
