#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "platform/tween/tween.h"

namespace engine {
class AudioSource;
class Image;
class Object;
class Text;
struct AudioClip;
struct Sprite;
} // namespace engine

/// One piece of the wheel, as the scene configures it.
struct WheelPiece {
    std::shared_ptr<const engine::Sprite> Icon = {};
    std::string Label = {};
    std::int32_t Amount = 0;
    /// Weight in the random choice; 0: never chosen while another piece has weight.
    float Chance = 0.0f;
    /// Set when the wheel starts.
    std::int32_t Index = 0;
    double _weight = 0.0;
};

/// The highlight of one drawn piece.
class WheelPieceButton : public engine::Component {
public:
    engine::Ref<engine::Object> selectPiece;
    void OnSelected(bool value);
};

/// The prize wheel: lays its pieces out, picks one at random by weight, turns for
/// spinDuration seconds with a tick for every piece that passes, stops on it and highlights it.
class PickerWheel : public engine::Component {
public:
    static constexpr int kMinPieces = 2;
    static constexpr int kMaxPieces = 12;

    std::vector<WheelPiece> wheelPieces;
    /// The turning part of the wheel.
    engine::Ref<engine::Object> wheelCircle;
    /// The centre and parent of the drawn pieces.
    engine::Ref<engine::Object> wheelPiecesParent;
    /// The template of a drawn piece: children "Icon" (Image), "Label" and "Amount" (Text), with
    /// a WheelPieceButton on its root. One copy per piece under wheelPiecesParent.
    engine::Template wheelPieceTemplate;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<const engine::AudioClip> tickAudioClip;
    float volume = 0.5f;
    float pitch = 1.0f;
    /// Whole seconds.
    int spinDuration = 8;

    // Derived when the wheel starts.
    float pieceAngle = 0.0f;
    float halfPieceAngle = 0.0f;
    float halfPieceAngleWithPaddings = 0.0f;
    double accumulatedWeight = 0.0;
    std::vector<int> nonZeroChancesIndices;
    std::vector<engine::Ref<engine::Text>> pieceLabelText;
    std::vector<engine::Ref<WheelPieceButton>> selectedWheelPiece;

    std::function<void()> onSpinStartEvent;
    std::function<void(WheelPiece)> onSpinEndEvent;

    void awake() override;
    void start() override;
    void onEnable() override;

    /// Starts a spin unless one runs; set onSpinEndEvent first.
    void Spin();
    bool IsSpinning() const { return _isSpinning; }
    /// Ends a running spin at once, on its piece, as if the wheel had come to rest.
    void FinishSpin();

    /// The piece the weighted choice gives for a draw `u` in [0, 1) (the zero-chance
    /// redistribution draws again from the wheel's generator).
    int ChooseIndex(double u);
    /// The landing angle for piece `index` at fraction `t` (0 to 1) between its two edges.
    float LandingAngle(int index, float t) const;
    void seedRandom(std::uint32_t seed) { rand.seed(seed); }
    /// Ticks played so far (one for every piece that passed the pointer).
    int ticks() const { return m_ticks; }

private:
    void setUp();
    void drawPieces();
    void computeWeights();
    void showHighlights(int chosen);
    float wheelAngle() const;

    bool _isSpinning = false;
    bool m_setUp = false;
    std::mt19937 rand;
    engine::Tween m_spin;
    int m_chosen = 0;
    float m_previousTickAngle = 0.0f;
    float m_currentTickAngle = 0.0f;
    bool m_onBorder = false;
    int m_ticks = 0;
};
