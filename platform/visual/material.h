#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

/// What a surface looks like, as the window backend hands it to a shader: the shader's name,
/// named colour, vector and float properties, and keywords. "_Color" is the main colour.
/// Renderers share a material through std::shared_ptr; a renderer's material() is its own
/// copy (see Renderer).
class Material {
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kDefaultShader = "Standard";

    /// A white material ("_Color" white) of the standard shader.
    Material() : Material("Material") {}
    explicit Material(std::string name, Color color = Color::white(),
                      std::string shader = std::string(kDefaultShader));

    const std::string& name() const { return m_name; }
    void setName(std::string name);
    const std::string& shader() const { return m_shader; }
    void setShader(std::string shader);

    /// "_Color".
    Color color() const { return getColor(kColor); }
    void setColor(Color c) { setColor(kColor, c); }

    // Colours and vectors share one store: a colour reads back as a vector (r, g, b, a) and
    // a vector as a colour, as shaders see them.
    void setColor(std::string_view property, Color c);
    /// The property, or clear (0, 0, 0, 0) when the material has none.
    Color getColor(std::string_view property) const;
    void setVector(std::string_view property, Vec4 v);
    /// The property, or zero when the material has none.
    Vec4 getVector(std::string_view property) const;
    void setFloat(std::string_view property, float v);
    /// The property, or 0 when the material has none.
    float getFloat(std::string_view property) const;
    /// A colour, vector or float property of that name is set.
    bool hasProperty(std::string_view property) const;

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& keywords() const { return m_keywords; }

    struct VectorProperty {
        std::string name;
        Vec4 value{0.0f};
        bool isColor = false; // last set through setColor
    };
    struct FloatProperty {
        std::string name;
        float value = 0.0f;
    };
    /// Every colour and vector property, in the order first set; for the backend.
    const std::vector<VectorProperty>& vectors() const { return m_vectors; }
    const std::vector<FloatProperty>& floats() const { return m_floats; }

    /// Grows by one at every change, so the backend re-reads the values only when it moved.
    std::uint64_t revision() const { return m_revision; }

private:
    VectorProperty* findVector(std::string_view property);
    const VectorProperty* findVector(std::string_view property) const;
    void setVectorProperty(std::string_view property, Vec4 v, bool isColor);

    std::string m_name;
    std::string m_shader;
    std::vector<VectorProperty> m_vectors;
    std::vector<FloatProperty> m_floats;
    std::vector<std::string> m_keywords;
    std::uint64_t m_revision = 0;
};

} // namespace engine
