#pragma once
// The cell of the model-driven lists: it holds its row object and the screen
// that owns the table, whose named operations (cell actions such as
// "showPhoto:") it can call with one argument.
//
// Row heights are a class operation: each cell class declares its own static
// tableViewRowHeightForObject, and the table screens ask for it by class
// through rowHeightForClass. A class is known there once cellClass<Cell>()
// has run for it, which the cellClassForObject hooks do by returning it:
//     return ZelTableViewModelCell::cellClass<MileageCell>();
// A class never made known answers its nearest known base's height.

#include <memory>
#include <string>
#include <type_traits>

#include "ns/Value.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

// What a cell's action target implements: the named operations it answers.
class ZelCellActionTarget {
public:
    virtual ~ZelCellActionTarget() = default;
    // Runs the named operation with the argument; false when there is none
    // of that name (nothing happens then).
    virtual bool performNamedCellAction(const std::string& name, const ns::Value& argument) {
        (void)name;
        (void)argument;
        return false;
    }
};

class ZelTableViewModelCell : public ui::TableViewCell {
    ZEL_VIEW(ZelTableViewModelCell, ui::TableViewCell)
public:
    using RowHeightFunction = double (*)(ui::TableView& tableView, const ns::Value& object);

    // The class operation: 44 here, declared again by each cell class.
    static double tableViewRowHeightForObject(ui::TableView& tableView, const ns::Value& object);

    // Makes Cell's own tableViewRowHeightForObject the one asked for its
    // rows, registers the class, and returns it.
    template <class Cell>
    static const ns::Class* cellClass() {
        static_assert(std::is_base_of_v<ZelTableViewModelCell, Cell>);
        const ns::Class& c = Cell::classObject();
        registerRowHeight(c, &Cell::tableViewRowHeightForObject);
        return &c;
    }
    static void registerRowHeight(const ns::Class& cellClass, RowHeightFunction height);
    // The row height of the class or its nearest known base; 44 for a class
    // outside this family (a plain cell).
    static double rowHeightForClass(const ns::Class& cellClass, ui::TableView& tableView, const ns::Value& object);

    // Selection style gray.
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    const ns::Value& object() const { return object_; }
    // Keeps the object (replacing only a different one), then always fills
    // the cell from it.
    virtual void setObject(const ns::Value& object);
    // Hooks: fill the cell from the object; refresh what it shows.
    virtual void updateCellWithObject(const ns::Value& object);
    virtual void updateContent();

    // Calls the named operation on the action target when the target is
    // still there and has it; otherwise nothing.
    void performCellAction(const std::string& name, const ns::Value& argument);

    std::shared_ptr<ZelCellActionTarget> actionTarget() const { return actionTarget_.lock(); }
    void setActionTarget(std::weak_ptr<ZelCellActionTarget> target) { actionTarget_ = std::move(target); }

private:
    ns::Value object_;
    std::weak_ptr<ZelCellActionTarget> actionTarget_;
};

using ZelTableViewModelCellPtr = std::shared_ptr<ZelTableViewModelCell>;
