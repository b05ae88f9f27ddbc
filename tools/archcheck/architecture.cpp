/*
 * Indexes targets by name and their sources by path, folder and stem, then walks links and
 * includes and gathers problem lines in one sorted set. ReadTargets turns the description into
 * Target records; CheckArchitecture hands them to a Checker that lives for that one call. From
 * each listed source the Checker resolves includes to files below the root, works out which
 * targets own each header, and compares them with what the including target links. That walk also
 * records the include edges, so the search for include circles has to come after it.
 */
#include "architecture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace archcheck {
namespace {

// Purely textual: "a/./b/../c.h" becomes "a/c.h" with forward slashes, without touching the disk.
// Paths serve as map keys here, so each must pass through this first or equal files would not
// match.
std::string Normal(const fs::path& path) { return path.lexically_normal().generic_string(); }

// "$<LINK_ONLY:x>" and "$<BUILD_INTERFACE:x>" stand for x; any other
// generator expression for nothing this check knows.
std::string Unwrap(std::string item) {
    // Peels one wrapper a turn, so nested ones open too. For "$<LINK_ONLY:foo>" the colon is at
    // 11, the kind is the 9 characters from 2, and 16 - 11 - 2 = 3 characters remain: "foo".
    while (item.rfind("$<", 0) == 0 && item.back() == '>') {
        size_t colon = item.find(':');
        if (colon == std::string::npos) return "";
        std::string kind = item.substr(2, colon - 2);
        if (kind != "LINK_ONLY" && kind != "BUILD_INTERFACE") return "";
        item = item.substr(colon + 1, item.size() - colon - 2);
    }
    // An expression left in the middle of the item makes the whole item unusable, so it comes back
    // empty as well.
    return item.find("$<") == std::string::npos ? item : "";
}

// The slash test keeps "/a/bc" from counting as below "/a/b". The root itself is not below itself,
// and `root` must come without a trailing slash.
bool IsBelow(const std::string& path, const std::string& root) {
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

struct Include {
    std::string name;
    bool quoted;
};

// Reads line by line without preprocessing, so includes in every branch of an #if count. A file
// that cannot be opened yields no includes.
std::vector<Include> IncludesOf(const std::string& path) {
    std::vector<Include> out;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#') continue;
        // Steps over blanks after the hash, so "#  include" is found too.
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
        at = line.find_first_of("\"<", at + 7);
        // An include that names a macro has neither quote nor bracket and is passed over.
        if (at == std::string::npos) continue;
        const char close = line[at] == '"' ? '"' : '>';
        size_t end = line.find(close, at + 1);
        if (end == std::string::npos) continue;
        out.push_back({line.substr(at + 1, end - at - 1), close == '"'});
    }
    return out;
}

class Checker {
public:
    // Keeps pointers into `targets`, so that vector must stay alive and unchanged as long as the
    // Checker. Of two targets with one name, the later is the one found by name.
    Checker(const std::vector<Target>& targets, const std::string& root) : root_(Normal(root)) {
        for (const Target& target : targets) byName_[target.name] = &target;
        for (const Target& target : targets) {
            for (const std::string& source : target.sources) {
                const std::string path = Normal(source);
                // Sources outside the root get no owner and are not walked; Relative also counts
                // on every stored path being below it.
                if (!IsBelow(path, root_)) continue;
                sources_[&target].push_back(path);
                listed_[path].insert(target.name);
                // Only non-headers make a target an owner of the folder; a listed header speaks
                // for itself alone.
                if (!IsHeader(path)) folderOwners_[Normal(fs::path(path).parent_path())].insert(target.name);
                // The stem keeps its folder: "/r/ui/a.cpp" gives "/r/ui/a", which matches
                // "/r/ui/a.h" but not "/r/net/a.h".
                stemOwners_[StemOf(path)].insert(target.name);
            }
        }
    }

    std::vector<std::string> Run() {
        for (const auto& [name, target] : byName_) CheckLinkCycles(name);
        for (const auto& [target, files] : sources_)
            for (const std::string& file : files) CheckIncludes(*target, file);
        // Needs the edges that the CheckIncludes calls above have filled in.
        FindIncludeCircles();
        // The set has already sorted the lines and dropped those found more than once.
        std::vector<std::string> out(problems_.begin(), problems_.end());
        return out;
    }

private:
    static bool IsHeader(const std::string& path) {
        const std::string ext = fs::path(path).extension().string();
        return ext == ".h" || ext == ".hpp" || ext == ".inc";
    }
    static std::string StemOf(const std::string& path) {
        return Normal(fs::path(path).parent_path() / fs::path(path).stem());
    }
    // Takes only paths below the root; the extra 1 drops the slash, so "/r/a.h" under "/r" becomes
    // "a.h".
    std::string Relative(const std::string& path) const { return path.substr(root_.size() + 1); }

    // The targets this one links, directly or through others.
    const std::set<std::string>& Reach(const std::string& name) {
        auto found = reach_.find(name);
        if (found != reach_.end()) return found->second;
        reach_[name];  // empty while it is being built: a cycle of links ends there
        std::set<std::string> all;
        auto target = byName_.find(name);
        if (target != byName_.end())
            for (const std::string& link : target->second->links) {
                // Links may name plain libraries, which have no entry in byName_. Dropping them
                // here lets Resolve look up each reached name with at().
                if (!byName_.count(link) || link == name) continue;
                all.insert(link);
                const std::set<std::string>& further = Reach(link);
                all.insert(further.begin(), further.end());
            }
        // Fills the placeholder made above. Map nodes do not move, so references handed out
        // earlier stay valid.
        return reach_[name] = all;
    }

    void CheckLinkCycles(const std::string& start) {
        // A path of links from `start` back to it.
        std::vector<std::string> path{start};
        std::set<std::string> seen;
        // Depth-first search that leaves the path in place once it succeeds and pops each dead
        // end.
        std::function<bool(const std::string&)> walk = [&](const std::string& name) {
            for (const std::string& link : byName_.at(name)->links) {
                if (!byName_.count(link)) continue;
                if (link == start) {
                    path.push_back(link);
                    return true;
                }
                // A target that failed to lead back to the start once need not be tried again, and
                // skipping it ends the walk in cycles that bypass the start.
                if (!seen.insert(link).second) continue;
                path.push_back(link);
                if (walk(link)) return true;
                path.pop_back();
            }
            return false;
        };
        if (!walk(start)) return;
        // Told from its least target only, not once from each of its targets.
        if (*std::min_element(path.begin(), path.end()) != start) return;
        std::string text = "cycle of links: ";
        for (size_t i = 0; i < path.size(); ++i) text += (i ? " -> " : "") + path[i];
        problems_.insert(text);
    }

    // The file an include names, as the compiler of `target` finds it.
    std::string Resolve(const Target& target, const std::string& from, const Include& include) {
        std::vector<std::string> dirs;
        // Only the quoted form looks in the including file's own folder, and does so first.
        if (include.quoted) dirs.push_back(Normal(fs::path(from).parent_path()));
        auto add = [&](const std::vector<std::string>& more) {
            for (const std::string& dir : more) dirs.push_back(Normal(dir));
        };
        add(target.includeDirs);
        add(target.publicIncludeDirs);
        // Linked targets contribute their public folders only, in order of name because Reach
        // returns a sorted set.
        for (const std::string& name : Reach(target.name)) add(byName_.at(name)->publicIncludeDirs);
        for (const std::string& dir : dirs) {
            const std::string candidate = Normal(fs::path(dir) / include.name);
            // Candidates outside the root are passed over and the search goes on, so system
            // headers end up as an empty result.
            if (IsBelow(candidate, root_) && fs::is_regular_file(candidate)) return candidate;
        }
        return "";
    }

    // Listed in a target's sources; else the targets of the source of the
    // same name; else the targets of the sources of its folder or of the
    // nearest folder above with sources.
    std::set<std::string> OwnersOf(const std::string& header) {
        auto listed = listed_.find(header);
        if (listed != listed_.end()) return listed->second;
        auto stem = stemOwners_.find(StemOf(header));
        if (stem != stemOwners_.end()) return stem->second;
        // Climbs until it meets the root, which is itself excluded: sources lying directly in the
        // root do not claim headers by folder.
        for (fs::path dir = fs::path(header).parent_path(); IsBelow(Normal(dir), root_); dir = dir.parent_path()) {
            auto folder = folderOwners_.find(Normal(dir));
            if (folder == folderOwners_.end()) continue;
            // Targets that build the same sources share the folder's headers;
            // a folder of two levels, one linking the other, must say which
            // level each header is of.
            for (const std::string& a : folder->second)
                for (const std::string& b : folder->second)
                    if (Reach(a).count(b)) {
                        problems_.insert(Relative(header) + ": its folder holds " + b + " and " + a +
                                         " above it; list the header in one of them");
                        // No owner is better than an arbitrary one: CheckIncludes then skips the
                        // link test and reads the header as part of the including target.
                        return {};
                    }
            return folder->second;
        }
        return {};
    }

    // The includes of `file` as `target` compiles it, and those of every
    // header they reach, each header as its own target compiles it.
    void CheckIncludes(const Target& target, const std::string& file) {
        // The key pairs target and file because the same header can resolve its includes
        // differently under another target. Marking it before the loop also stops the recursion on
        // circular includes.
        if (!visited_.insert(target.name + "\n" + file).second) return;
        for (const Include& include : IncludesOf(file)) {
            const std::string header = Resolve(target, file, include);
            if (header.empty()) continue;
            // Edges from all targets go into one graph, recorded whether or not the include is
            // allowed.
            edges_[file].insert(header);
            const std::set<std::string> owners = OwnersOf(header);
            const std::set<std::string>& reach = Reach(target.name);
            // One owner that is the target itself or is linked by it is enough; a problem arises
            // only when none is.
            if (!owners.empty() && !owners.count(target.name) &&
                std::none_of(owners.begin(), owners.end(), [&](const std::string& o) { return reach.count(o) > 0; })) {
                std::string names;
                for (const std::string& owner : owners) names += (names.empty() ? "" : ", ") + owner;
                problems_.insert(Relative(file) + " (" + target.name + ") includes " + Relative(header) + " of " +
                                 names + ", which " + target.name + " does not link");
            }
            // The walk stays with the current target if it owns the header or nobody does;
            // otherwise it continues as the owner first by name. Includes inside a foreign header
            // are thus judged by that owner's links.
            CheckIncludes(owners.empty() || owners.count(target.name) ? target : *byName_.at(*owners.begin()), header);
        }
    }

    void FindIncludeCircles() {
        std::map<std::string, int> state;  // 1 on the path, 2 done
        std::vector<std::string> path;
        std::function<void(const std::string&)> walk = [&](const std::string& file) {
            state[file] = 1;
            path.push_back(file);
            // Uses find, not [], so that files without includes gain no entry while the loop below
            // iterates over edges_.
            auto edges = edges_.find(file);
            if (edges != edges_.end())
                for (const std::string& next : edges->second) {
                    // A file still on the path closes a circle, which is the part of the path from
                    // that file on. With path a.h, b.h and next a.h the text is "a.h -> b.h ->
                    // a.h".
                    if (state[next] == 1) {
                        std::string text = "circle of includes: ";
                        auto from = std::find(path.begin(), path.end(), next);
                        for (auto at = from; at != path.end(); ++at) text += Relative(*at) + " -> ";
                        problems_.insert(text + Relative(next));
                    } else if (state[next] == 0) {
                        walk(next);
                    }
                }
            path.pop_back();
            state[file] = 2;
        };
        for (const auto& [file, edges] : edges_)
            if (state[file] == 0) walk(file);
    }

    std::string root_;
    // The pointers here and in sources_ refer to the caller's vector.
    std::map<std::string, const Target*> byName_;
    std::map<const Target*, std::vector<std::string>> sources_;
    // Owner names by normalised file path, by folder, and by path without extension; OwnersOf asks
    // them in the order listed, stem, folder.
    std::map<std::string, std::set<std::string>> listed_, folderOwners_, stemOwners_;
    // Results of Reach, kept for the life of the Checker.
    std::map<std::string, std::set<std::string>> reach_;
    std::map<std::string, std::set<std::string>> edges_;
    std::set<std::string> visited_;
    std::set<std::string> problems_;
};

}  // namespace

// A file that cannot be opened gives an empty list, and lines without a space or with an unknown
// keyword are ignored.
std::vector<Target> ReadTargets(const std::string& path) {
    std::vector<Target> targets;
    std::ifstream file(path);
    const fs::path base = fs::absolute(fs::path(path)).parent_path();
    auto absolute = [&](const std::string& item) { return Normal(fs::path(item).is_absolute() ? fs::path(item) : base / item); };
    for (std::string line; std::getline(file, line);) {
        size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string kind = line.substr(0, space);
        const std::string item = Unwrap(line.substr(space + 1));
        if (kind == "target") {
            // Done before the test for empty items, so even a name that unwraps to nothing opens
            // an entry and the statements after it do not land on the previous target.
            targets.push_back({item, {}, {}, {}, {}});
            continue;
        }
        // CMake puts items starting with "::@" into link lists to mark a directory scope; they
        // name no library.
        if (targets.empty() || item.empty() || item.rfind("::@", 0) == 0) continue;
        Target& target = targets.back();
        if (kind == "source") target.sources.push_back(absolute(item));
        else if (kind == "link") target.links.push_back(item);
        else if (kind == "include") target.includeDirs.push_back(absolute(item));
        else if (kind == "public_include") target.publicIncludeDirs.push_back(absolute(item));
    }
    return targets;
}

std::vector<std::string> CheckArchitecture(const std::vector<Target>& targets, const std::string& root) {
    return Checker(targets, root).Run();
}

}  // namespace archcheck
