#include "ns/KeyedArchiver.h"

#include <string>

#include "ns/Object.h"
#include "ns/PropertyList.h"

namespace ns {
namespace archiver_detail {

constexpr const char* kArchiverName = "ZelKeyedArchiver";
constexpr long kCoderReadCorruptError = 4864;
constexpr const char* kClassKey = "$class";
// A plain dictionary that itself has a "$class" key is wrapped, so that it
// does not read back as a record.
constexpr const char* kDictionaryClass = "NSDictionary";
constexpr const char* kNullClass = "NSNull";

void fail(Error* error, long code, std::string text) {
    if (error) *error = Error(kCocoaErrorDomain, code, std::move(text));
}

std::optional<Value> encode(const Value& v, int depth, std::string& why) {
    if (depth > kPropertyListMaxDepth) {
        why = "records nest too deep (a cycle?)";
        return std::nullopt;
    }
    switch (v.type()) {
        case Value::Type::Absent:
            why = "an absent value";
            return std::nullopt;
        case Value::Type::Null:
            return Value::dictionary({{kClassKey, Value(kNullClass)}});
        case Value::Type::Object: {
            auto object = v.asObject();
            if (!object) return Value::dictionary({{kClassKey, Value(kNullClass)}});
            Dictionary out;
            out.set(kClassKey, Value(object->getClass().name()));
            for (const Property* p : object->getClass().allProperties()) {
                if (p->readOnly() || !p->get) continue;
                Value pv = p->get(*object);
                if (pv.isNil()) continue;
                auto encoded = encode(pv, depth + 1, why);
                if (!encoded) return std::nullopt;
                out.set(p->name, std::move(*encoded));
            }
            return Value(std::move(out));
        }
        case Value::Type::Array: {
            Array out;
            out.reserve(v.asArray().size());
            for (const Value& item : v.asArray()) {
                auto encoded = encode(item, depth + 1, why);
                if (!encoded) return std::nullopt;
                out.push_back(std::move(*encoded));
            }
            return Value(std::move(out));
        }
        case Value::Type::Dictionary: {
            Dictionary out;
            for (const auto& [k, item] : v.asDictionary()) {
                auto encoded = encode(item, depth + 1, why);
                if (!encoded) return std::nullopt;
                out.set(k, std::move(*encoded));
            }
            if (v.asDictionary().contains(kClassKey))
                return Value::dictionary({{kClassKey, Value(kDictionaryClass)}, {"$value", Value(std::move(out))}});
            return Value(std::move(out));
        }
        default:
            return v;
    }
}

std::optional<Value> decode(const Value& v, int depth, std::string& why);

std::optional<Value> decodeDictionary(const Dictionary& d, int depth, std::string& why) {
    Dictionary out;
    for (const auto& [k, item] : d) {
        auto decoded = decode(item, depth + 1, why);
        if (!decoded) return std::nullopt;
        out.set(k, std::move(*decoded));
    }
    return Value(std::move(out));
}

std::optional<Value> decode(const Value& v, int depth, std::string& why) {
    if (depth > kPropertyListMaxDepth) {
        why = "the archive nests too deep";
        return std::nullopt;
    }
    if (v.isArray()) {
        Array out;
        out.reserve(v.asArray().size());
        for (const Value& item : v.asArray()) {
            auto decoded = decode(item, depth + 1, why);
            if (!decoded) return std::nullopt;
            out.push_back(std::move(*decoded));
        }
        return Value(std::move(out));
    }
    if (!v.isDictionary()) return v;
    const Dictionary& d = v.asDictionary();
    const Value* cls = d.find(kClassKey);
    if (!cls) return decodeDictionary(d, depth, why);
    if (!cls->isString()) {
        why = "a class name that is not a string";
        return std::nullopt;
    }
    const std::string& name = cls->asString();
    if (name == kNullClass) return Value::null();
    if (name == kDictionaryClass) {
        const Value& inner = v["$value"];
        if (!inner.isDictionary()) {
            why = "a wrapped dictionary without its contents";
            return std::nullopt;
        }
        return decodeDictionary(inner.asDictionary(), depth, why);
    }
    const Class* c = Class::named(name);
    std::shared_ptr<Object> object = c && c->canCreate() ? c->createInstance() : nullptr;
    if (!object) {
        why = "the class \"" + name + "\", which is not registered or cannot be made";
        return std::nullopt;
    }
    for (const auto& [k, item] : d) {
        if (k == kClassKey) continue;
        auto decoded = decode(item, depth + 1, why);
        if (!decoded) return std::nullopt;
        // A key the class dropped or a value of another kind is skipped, as
        // decoding an older archive would.
        object->setValueForKey(k, *decoded);
    }
    return Value(std::move(object));
}

}  // namespace archiver_detail

std::optional<Data> KeyedArchiver::archivedDataWithRootObject(const Value& root, Error* error) {
    namespace ad = archiver_detail;
    std::string why;
    auto top = ad::encode(root, 0, why);
    if (!top) {
        ad::fail(error, kPropertyListWriteInvalidError, "The value cannot be archived: " + why + ".");
        return std::nullopt;
    }
    Value archive = Value::dictionary({
        {"$archiver", Value(ad::kArchiverName)},
        {"$version", Value(1)},
        {"$top", std::move(*top)},
    });
    return writePropertyList(archive, PropertyListFormat::Binary, error);
}

std::optional<Value> KeyedUnarchiver::unarchiveObjectWithData(const Data& data, Error* error) {
    namespace ad = archiver_detail;
    auto archive = readPropertyList(data, error);
    if (!archive) return std::nullopt;
    const Value& top = (*archive)["$top"];
    if ((*archive)["$archiver"].asString() != ad::kArchiverName || !top.exists()) {
        ad::fail(error, ad::kCoderReadCorruptError, "The data is not a keyed archive.");
        return std::nullopt;
    }
    std::string why;
    auto root = ad::decode(top, 0, why);
    if (!root) ad::fail(error, ad::kCoderReadCorruptError, "The archive cannot be read: it has " + why + ".");
    return root;
}

}  // namespace ns
