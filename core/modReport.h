#pragma once

// Reports of failed database operations. Every model object and every data-access object owns a list.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace core {

/// The failed operation a report stands for.
enum TReportCode : int {
    rcDelete = 12,  // also every data-access list walk other than loading
    rcInsert = 13,
    rcSave = 14,
    rcLoad = 15,
    rcNewID = 16,
};

/// One failed database operation.
class TReport {
public:
    TReport(const QString& text, std::uint8_t level, int code);

    QString GetText() const { return FText; }
    std::uint8_t GetLevel() const { return FLevel; }
    int GetCode() const { return FCode; }
    QDateTime GetTime() const { return FTime; }

private:
    QString FText;
    std::uint8_t FLevel;
    int FCode;
    QDateTime FTime;
};

/// Owning list of reports, in the order they were added.
class TReportList {
public:
    void Add(std::unique_ptr<TReport> report) { FItems.push_back(std::move(report)); }
    /// Creates and appends a report.
    void Add(const QString& text, std::uint8_t level, int code)
    {
        Add(std::make_unique<TReport>(text, level, code));
    }
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    /// The report at Index; none outside 0..Count-1.
    const TReport* GetItem(int index) const
    {
        return index >= 0 && index < Count() ? FItems[index].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<TReport>> FItems;
};

} // namespace core
