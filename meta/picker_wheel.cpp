/*
 * Draws a prize wheel from its configured pieces, picks a winner by weight and turns the wheel
 * until that piece is under the pointer. The result is settled before the turn begins: Spin draws
 * the index and a landing angle, and the tween carries the wheel there. setUp derives the angles,
 * labels and cumulative weights this needs, so both start and Spin call it. The tween's update
 * counts ticks from the angle turned, and its completion hands the winner to onSpinEndEvent and
 * then highlights it.
 */
#include "meta/picker_wheel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "meta/word_ids.h"
#include "platform/audio/audio_source.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/kits/localization.h"
#include "platform/tween/easing.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

void WheelPieceButton::OnSelected(bool value) {
    if (engine::Object* o = selectPiece.get())
        o->setActive(value);
}

// Seeding here discards an earlier seed, so seedRandom has to be called after the wheel wakes.
void PickerWheel::awake() {
    // Seeded from the world's clock, which scripted runs start at a fixed moment.
    rand.seed(static_cast<std::uint32_t>(world().clock().ticks()));
}

void PickerWheel::start() {
    setUp();
}

void PickerWheel::setUp() {
    // Spin may come before start; the flag keeps the pieces from being drawn twice.
    if (m_setUp)
        return;
    m_setUp = true;
    const int n = static_cast<int>(wheelPieces.size());
    if (n < kMinPieces || n > kMaxPieces)
        world().log().error("[ PickerWheelwheel ]  pieces length must be between " +
                            std::to_string(kMinPieces) + " and " + std::to_string(kMaxPieces));
    // Whole degrees, as authored wheels expect: 7 pieces give 51.
    pieceAngle = n > 0 ? static_cast<float>(360 / n) : 360.0f;
    halfPieceAngle = pieceAngle * 0.5f;
    // Using three quarters of the half angle keeps landings off the borders: 8 pieces give 45,
    // 22.5 and 16.875 degrees.
    halfPieceAngleWithPaddings = halfPieceAngle * 0.75f;
    drawPieces();
    computeWeights();
    if (nonZeroChancesIndices.empty())
        world().log().error("You can't set all pieces chance to zero");
    if (engine::AudioSource* source = audioSource.get()) {
        source->setClip(tickAudioClip);
        source->setVolume(volume);
        source->setPitch(pitch);
    }
}

void PickerWheel::drawPieces() {
    engine::Object* parent = wheelPiecesParent.get();

    pieceLabelText.clear();
    selectedWheelPiece.clear();
    if (parent == nullptr || wheelPieceTemplate.empty()) {
        world().log().error("PickerWheel on \"" + object().path() +
                            "\" has no piece template or parent to draw in");
        return;
    }
    engine::Localization& kit = world().service<engine::Localization>();
    for (std::size_t i = 0; i < wheelPieces.size(); ++i) {
        WheelPiece& piece = wheelPieces[i];
        engine::Object& drawn = wheelPieceTemplate.instantiate(world(), parent);
        drawn.setName("Piece" + std::to_string(i));
        drawn.setActive(true);
        // Added even when null, as is the label below, so that list positions keep matching piece
        // indices.
        selectedWheelPiece.emplace_back(drawn.getComponent<WheelPieceButton>());
        if (engine::Object* icon = drawn.findChild("Icon"))
            if (auto* image = icon->getComponent<engine::Image>()) {
                image->setSprite(piece.Icon);
                image->setNativeSize();
            }
        // Spaces are removed so that the label can form a word name: "Bus Stop" becomes "BusStop"
        // and is looked up as "BusStopID". The stored piece changes too, so onSpinEndEvent
        // receives the shortened label.
        piece.Label.erase(std::remove_if(piece.Label.begin(), piece.Label.end(),
                                         [](unsigned char c) { return std::isspace(c) != 0; }),
                          piece.Label.end());
        engine::Text* label = nullptr;
        if (engine::Object* o = drawn.findChild("Label"))
            label = o->getComponent<engine::Text>();
        if (label != nullptr) {
            const std::string id = piece.Label + "ID";
            const std::string text = kit.textByName(id);
            if (text.empty())
                label->setText(piece.Label);
            else if (kit.wordId(id))
                label->setText(text);
        }
        if (engine::Object* o = drawn.findChild("Amount"))
            if (auto* amount = o->getComponent<engine::Text>())
                amount->setText(std::to_string(piece.Amount));
        // The piece's content turns about the parent's centre.
        drawn.transform().setLocalEulerAngles({0.0f, 0.0f, -pieceAngle * static_cast<float>(i)});
        pieceLabelText.emplace_back(label);
    }
}

void PickerWheel::computeWeights() {
    accumulatedWeight = 0.0;
    nonZeroChancesIndices.clear();
    for (std::size_t i = 0; i < wheelPieces.size(); ++i) {
        WheelPiece& piece = wheelPieces[i];
        // Each piece stores the running total: chances 10, 0 and 30 give weights 10, 10 and 40,
        // with indices 0 and 2 listed as non-zero.
        accumulatedWeight += piece.Chance;
        piece._weight = accumulatedWeight;
        piece.Index = static_cast<std::int32_t>(i);
        if (piece.Chance > 0.0f)
            nonZeroChancesIndices.push_back(static_cast<int>(i));
    }
}

void PickerWheel::onEnable() {
    if (engine::Object* circle = wheelCircle.get())
        circle->transform().setLocalRotation(engine::Quat{});
    if (!pieceLabelText.empty()) {
        // Only pieces the wheel has: a wheel of two pieces has no piece 4 or 7.
        engine::Localization& kit = world().service<engine::Localization>();
        const std::pair<std::size_t, WordIDs> overrides[] = {
            {0, WordIDs::TryAgainID}, {4, WordIDs::BusID}, {7, WordIDs::RegionID}};
        for (const auto& [piece, word] : overrides)
            if (piece < pieceLabelText.size())
                if (engine::Text* t = pieceLabelText[piece].get())
                    t->setText(kit.text(static_cast<int>(word)));
    }
    showHighlights(-1);
}

void PickerWheel::showHighlights(int chosen) {
    for (std::size_t i = 0; i < selectedWheelPiece.size(); ++i)
        if (WheelPieceButton* b = selectedWheelPiece[i].get())
            b->OnSelected(static_cast<int>(i) == chosen);
}

int PickerWheel::ChooseIndex(double u) {
    // With weights 10, 10 and 40, a draw of 0.5 gives 20, and the first weight to reach it belongs
    // to piece 2.
    const double r = u * accumulatedWeight;
    int index = 0;
    for (std::size_t i = 0; i < wheelPieces.size(); ++i)
        if (wheelPieces[i]._weight >= r) {
            index = static_cast<int>(i);
            break;
        }
    // With no negative chances, a zero-chance piece shares the total of the one before it and
    // loses to it, so it is found here only when it leads the list and r is 0. The replacement is
    // picked evenly among the non-zero pieces, ignoring their weights; if there are none, the
    // index stays 0.
    if (!wheelPieces.empty() && wheelPieces[static_cast<std::size_t>(index)].Chance == 0.0f &&
        !nonZeroChancesIndices.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, nonZeroChancesIndices.size() - 1);
        index = nonZeroChancesIndices[pick(rand)];
    }
    return index;
}

// For 8 pieces, index 1 is centred on -45, with left -28.125 and right -61.875, so t = 0.5 gives
// -45. fmod keeps the sign, so piece 0 runs from 16.875 to -16.875 without a jump at 360.
float PickerWheel::LandingAngle(int index, float t) const {
    const float a = -pieceAngle * static_cast<float>(index);
    const float right = std::fmod(a - halfPieceAngleWithPaddings, 360.0f);
    const float left = std::fmod(a + halfPieceAngleWithPaddings, 360.0f);
    return left + (right - left) * t;
}

float PickerWheel::wheelAngle() const {
    const engine::Object* circle = wheelCircle.get();
    if (circle == nullptr)
        return 0.0f;
    float z = circle->transform().localEulerAngles().z;
    // fmod keeps a negative sign, so -90 still has to be shifted to 270 below.
    z = std::fmod(z, 360.0f);
    return z < 0.0f ? z + 360.0f : z;
}

void PickerWheel::Spin() {
    if (_isSpinning)
        return;
    setUp();
    engine::Object* circle = wheelCircle.get();
    if (circle == nullptr || wheelPieces.empty()) {
        world().log().error("PickerWheel on \"" + object().path() + "\" has nothing to spin");
        return;
    }
    // Set before the start event, so that a handler calling Spin again returns at once.
    _isSpinning = true;
    showHighlights(-1);
    if (onSpinStartEvent)
        onSpinStartEvent();
    // The index is drawn before the landing fraction; swapping the two would change what a given
    // seed produces.
    m_chosen = ChooseIndex(std::uniform_real_distribution<double>(0.0, 1.0)(rand));
    const float randomAngle = LandingAngle(m_chosen, std::uniform_real_distribution<float>(0.0f, 1.0f)(rand));
    // m_currentTickAngle: the angle last read; m_previousTickAngle: the turn since the last border.
    m_currentTickAngle = wheelAngle();
    m_previousTickAngle = 0.0f;
    m_onBorder = false;
    engine::Ref<PickerWheel> self(this);
    // The landing angle is negated to bring the piece back to 0: piece 1 of 8 at -45, with 8
    // seconds, gives a target of -5715, which is the same direction as 45. The 720 per second adds
    // whole turns and leaves the resting angle unchanged.
    m_spin =
        engine::tweenLocalRotate(circle->transform(),
                                 {0.0f, 0.0f, -(randomAngle + 720.0f * static_cast<float>(spinDuration))},
                                 static_cast<float>(spinDuration), engine::RotateMode::Fast)
            .setEase(engine::Ease::InOutQuart)
            .onUpdate([self] {
                PickerWheel* w = self.get();
                if (w == nullptr)
                    return;
                // A tick for every piece that passes the pointer: every second half piece
                // turned, however many one frame turns (a fast wheel passes several).
                const float angle = w->wheelAngle();
                // The shortest signed turn across the 0/360 seam: from 350 to 10 gives 200 - 180 =
                // 20. This holds while the wheel turns less than 180 degrees between updates.
                const float step = std::fmod(angle - w->m_currentTickAngle + 540.0f, 360.0f) - 180.0f;
                w->m_currentTickAngle = angle;
                w->m_previousTickAngle += std::fabs(step);
                // What is left over carries into the next update. The first test prevents an
                // endless loop at a half angle of 0.
                while (w->halfPieceAngle > 0.0f && w->m_previousTickAngle >= w->halfPieceAngle) {
                    w->m_previousTickAngle -= w->halfPieceAngle;
                    if (w->m_onBorder) {
                        if (engine::AudioSource* source = w->audioSource.get())
                            source->playOneShot(w->tickAudioClip);
                        ++w->m_ticks;
                    }
                    w->m_onBorder = !w->m_onBorder;
                }
            })
            .onComplete([self] {
                PickerWheel* w = self.get();
                if (w == nullptr)
                    return;
                w->_isSpinning = false;
                const WheelPiece piece = w->wheelPieces[static_cast<std::size_t>(w->m_chosen)];
                // The callbacks are taken out and cleared before the call, so the handler can set
                // new ones and spin again without losing them; each set serves one spin.
                auto end = std::move(w->onSpinEndEvent);
                w->onSpinStartEvent = nullptr;
                w->onSpinEndEvent = nullptr;
                if (end)
                    end(piece);
                w->showHighlights(piece.Index);
            });
}

void PickerWheel::FinishSpin() {
    if (_isSpinning)
        m_spin.complete();
}
