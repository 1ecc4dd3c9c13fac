/*
 * Reads a data file under a size limit, parses it, and hands out its values as DataValue views
 * that check type and range when read. A load runs from ReadText through Parse to a DataFile; from
 * there each step into a member or element makes a new view with a longer key path. Failed checks
 * on values go through DataValue::Fail, which puts the file name and key path in front of the
 * message.
 */
#include "engine/platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "engine/Game.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

std::string Shown(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The value as it stands in the file, cut short so that the message stays one readable line.
std::string Excerpt(const nlohmann::json& v) {
    // Indent -1 keeps the dump on one line; the replace handler keeps invalid UTF-8 from throwing
    // while a message is being built.
    std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// The whole file, read without blocking on something that is not a plain file (a FIFO or a device
// would otherwise hang the start) and without reading more than kMaxBytes.
std::string ReadDataText(const std::string& path, const std::string& name) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw DataError(name + ": cannot be read");
    struct CloseOnExit {
        int fd;
        ~CloseOnExit() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the one that gets read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw DataError(name + ": not a regular file");
    if (size_t(st.st_size) > DataFile::kMaxBytes)
        throw DataError(name + ": larger than " + std::to_string(DataFile::kMaxBytes >> 20) + " MiB");
    std::string text;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) throw DataError(name + ": cannot be read");
        if (n == 0) break;
        // The size from fstat can be out of date if the file grows during the read, so the limit
        // is checked again before each append.
        if (text.size() + size_t(n) > DataFile::kMaxBytes)
            throw DataError(name + ": larger than " + std::to_string(DataFile::kMaxBytes >> 20) + " MiB");
        text.append(buf, size_t(n));
    }
    return text;
}

}  // namespace

// Only the key is copied; the name and the value are kept as addresses, so both must stay in place
// while the view is used.
DataValue::DataValue(const std::string& file, const nlohmann::json& value, std::string key)
    : file_(&file), value_(&value), key_(std::move(key)) {}

void DataValue::Fail(const std::string& what) const {
    throw DataError(*file_ + ": " + (key_.empty() ? std::string("top level") : key_) + ": " + what);
}

// Extends the path: key "a" and member "b" give "a.b". A missing member is reported by a temporary
// view carrying the longer key, so the message names the member and not its parent.
DataValue DataValue::operator[](const std::string& member) const {
    // Comes first because find on a value that is not an object just finds nothing, which would be
    // reported as missing.
    Object();
    const std::string key = key_.empty() ? member : key_ + "." + member;
    auto it = value_->find(member);
    if (it == value_->end()) DataValue(*file_, *value_, key).Fail("missing");
    return DataValue(*file_, *it, key);
}

DataValue DataValue::operator[](size_t i) const {
    const std::string key = key_ + "[" + std::to_string(i) + "]";
    if (!value_->is_array()) Fail("must be a list, not " + Excerpt(*value_));
    if (i >= value_->size()) DataValue(*file_, *value_, key).Fail("missing");
    return DataValue(*file_, (*value_)[i], key);
}

bool DataValue::Has(const std::string& member) const { return value_->is_object() && value_->contains(member); }

// A value that is not a number becomes NaN, so the isfinite test refuses it along with infinities.
// The range comparisons are both false for NaN and would let it through on their own.
double DataValue::Number(double min, double max) const {
    const double v = value_->is_number() ? value_->get<double>() : NAN;
    if (!std::isfinite(v) || v < min || v > max)
        Fail("must be a number from " + Shown(min) + " to " + Shown(max) + ", not " + Excerpt(*value_));
    return v;
}

// The range is tested on a double, since reading straight into an int could wrap: 4294967297 would
// turn into 1 and pass a range of 0 to 5. Only JSON integers count as whole, so 3.0 is refused.
int DataValue::Integer(int min, int max) const {
    const bool whole = value_->is_number_integer();
    const double v = whole ? value_->get<double>() : NAN;
    if (!whole || v < min || v > max)
        Fail("must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
             Excerpt(*value_));
    return int(v);
}

bool DataValue::Flag() const {
    if (!value_->is_boolean()) Fail("must be true or false, not " + Excerpt(*value_));
    return value_->get<bool>();
}

std::string DataValue::Text(size_t maxBytes) const {
    if (!value_->is_string()) Fail("must be a text in quotes, not " + Excerpt(*value_));
    const std::string& s = value_->get_ref<const std::string&>();
    if (s.size() > maxBytes) Fail("longer than " + std::to_string(maxBytes) + " bytes");
    return s;
}

Color DataValue::Colour() const {
    const auto c = value_->is_string() ? Color::Parse(value_->get<std::string>()) : std::nullopt;
    if (!c) Fail("must be a colour \"#RRGGBB\", not " + Excerpt(*value_));
    return *c;
}

size_t DataValue::Array(size_t min, size_t max) const {
    if (!value_->is_array()) Fail("must be a list, not " + Excerpt(*value_));
    const size_t n = value_->size();
    // Equal limits give the shorter message: Array(2, 2) on three elements says "must hold 2
    // entries, not 3".
    if (n < min || n > max)
        Fail(min == max ? "must hold " + std::to_string(min) + " entries, not " + std::to_string(n)
                        : "must hold " + std::to_string(min) + " to " + std::to_string(max) + " entries, not " +
                              std::to_string(n));
    return n;
}

const nlohmann::json& DataValue::Object() const {
    if (!value_->is_object()) Fail("must be an object {...}, not " + Excerpt(*value_));
    return *value_;
}

// The exact count comes first, so a third number is refused rather than ignored.
Vec2 DataValue::Point(float min, float max) const {
    Array(2, 2);
    return {(*this)[0].Float(min, max), (*this)[1].Float(min, max)};
}

Vec3 DataValue::Point3(float min, float max) const {
    Array(3, 3);
    return {(*this)[0].Float(min, max), (*this)[1].Float(min, max), (*this)[2].Float(min, max)};
}

Rect DataValue::Box(float minXY, float maxXY, float minSize, float maxSize) const {
    Array(4, 4);
    return {(*this)[0].Float(minXY, maxXY), (*this)[1].Float(minXY, maxXY), (*this)[2].Float(minSize, maxSize),
            (*this)[3].Float(minSize, maxSize)};
}

DataFile DataFile::Load(const std::string& relativePath) {
    return Load(Game::Current().platform().Root(), relativePath);
}

DataFile DataFile::Load(const std::string& root, const std::string& relativePath) {
    return Parse(ReadText(root, relativePath), "data/" + relativePath);
}

std::string DataFile::ReadText(const std::string& root, const std::string& relativePath) {
    const std::string name = "data/" + relativePath;
    return ReadDataText(root + "/" + name, name);
}

DataFile DataFile::Parse(const std::string& text, const std::string& name) {
    DataFile f;
    f.name_ = name;
    try {
        f.json_ = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 1: ..." without its tag.
        std::string what = e.what();
        if (const size_t end = what.find("] "); what.rfind("[json.", 0) == 0 && end != std::string::npos)
            what.erase(0, end + 2);
        for (char& c : what)
            if (c == '\n' || c == '\r') c = ' ';
        // The parser quotes the text it last read, which can be a whole line of the file.
        if (what.size() > 160) what = what.substr(0, 157) + "...";
        throw DataError(name + ": not valid JSON: " + what);
    }
    // Checked here because Has answers false for anything but an object, which would make a
    // top-level list look like a file with its optional members left out.
    if (!f.json_.is_object()) throw DataError(name + ": top level: must be an object {...}");
    return f;
}

}  // namespace engine
