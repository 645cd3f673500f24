/*
 * Connects cells to their row heights, objects and screen. Height functions sit in a registry
 * shared by the process and keyed by class, because a static method cannot be overridden;
 * rowHeightForClass looks them up there. Each cell keeps its object and passes named actions to a
 * weakly held target.
 */
#include "app/uifoundation/ZelTableViewModelCell.h"

#include <mutex>
#include <unordered_map>

ZEL_DEFINE_CLASS(ZelTableViewModelCell)

namespace zel_table_model_cell_detail {

struct HeightRegistry {
    std::mutex mutex;
    std::unordered_map<const ns::Class*, ZelTableViewModelCell::RowHeightFunction> heights;
};

// Classes live for the process, and so do the functions they name.
HeightRegistry& registry() {
    // Allocated once and never deleted, so the registry stays usable even while other static
    // objects are being destroyed at exit.
    static HeightRegistry* r = new HeightRegistry;
    return *r;
}

}  // namespace zel_table_model_cell_detail

double ZelTableViewModelCell::tableViewRowHeightForObject(ui::TableView&, const ns::Value&) {
    return ui::TableView::kDefaultRowHeight;
}

void ZelTableViewModelCell::registerRowHeight(const ns::Class& cellClass, RowHeightFunction height) {
    auto& r = zel_table_model_cell_detail::registry();
    std::lock_guard lock(r.mutex);
    // Registering a class again simply overwrites its entry, so cellClass can run for every row.
    r.heights[&cellClass] = height;
}

double ZelTableViewModelCell::rowHeightForClass(const ns::Class& cellClass, ui::TableView& tableView,
                                                const ns::Value& object) {
    RowHeightFunction height = nullptr;
    {
        auto& r = zel_table_model_cell_detail::registry();
        std::lock_guard lock(r.mutex);
        // Climbs from the class to its bases and stops at the first registered height, or after
        // ZelTableViewModelCell. A class outside the family climbs to the root.
        for (const ns::Class* c = &cellClass; c && !height; c = c->superclass()) {
            if (auto it = r.heights.find(c); it != r.heights.end()) height = it->second;
            if (c == &classObject()) break;
        }
    }
    // Called after the lock is released, so a height function may itself use the registry without
    // deadlocking.
    if (height) return height(tableView, object);
    return cellClass.isSubclassOfClass(classObject()) ? tableViewRowHeightForObject(tableView, object)
                                                      : ui::TableView::kDefaultRowHeight;
}

void ZelTableViewModelCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
}

void ZelTableViewModelCell::setObject(const ns::Value& object) {
    if (!(object_ == object)) object_ = object;
    updateCellWithObject(object_);
}

void ZelTableViewModelCell::updateCellWithObject(const ns::Value&) {}

void ZelTableViewModelCell::updateContent() {}

void ZelTableViewModelCell::performCellAction(const std::string& name, const ns::Value& argument) {
    // The locked pointer keeps the target alive until the action returns.
    if (auto target = actionTarget_.lock()) target->performNamedCellAction(name, argument);
}
