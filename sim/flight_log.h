#pragma once
// A flight recording: one row per control step (time, position, route point, chase target,
// the four rotor powers), written as a comma-separated file below the desktop folder in the
// layout of the experiment files: every field, header included, followed by ", ".
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/math.h"

class flightLog {
public:
    /// Rows kept at most; further rows are dropped (the caller is told).
    static constexpr std::size_t maxRows = 50000;
    static const std::array<const char*, 14> columns;

    struct Row {
        float time = 0.0f; ///< seconds of game time
        engine::Vec3 position{0.0f};
        engine::Vec3 route{0.0f};
        engine::Vec3 target{0.0f};
        std::array<float, 4> power{}; ///< V1, V2, O1, O2
        std::array<float, 14> values() const;
    };

    /// False (row dropped) once maxRows rows are held.
    bool addLine(const Row& row);
    std::size_t counter() const { return m_rows.size(); }
    const std::vector<Row>& rows() const { return m_rows; }
    void clear() { m_rows.clear(); }
    /// Reserves room for `rows` rows so that recording allocates nothing until then.
    void reserve(std::size_t rows) { m_rows.reserve(rows < maxRows ? rows : maxRows); }

    /// The whole file text: the header, then every row.
    std::string text() const;
    /// Replaces desktop/<name>.csv, where `name` may hold folder parts joined by '\' or '/'
    /// (created when missing). False with `error` for an empty name, a ".." part or a failed write.
    bool saveOnFile(const std::string& desktop, const std::string& name, std::string* error = nullptr,
                    std::string* writtenPath = nullptr) const;

private:
    std::vector<Row> m_rows;
};
