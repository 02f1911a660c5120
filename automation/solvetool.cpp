/*
 * Solves level files, whole chapters or newly generated candidates and reports on each level.
 * Files and chapters go through SolveLevels: one level is solved in this process, several in
 * worker processes whose reports come back as JSON text and are rebuilt before they are printed,
 * stored or drawn. Generation solves one candidate after another from the level's file in the data
 * folder. The solver is given only a mode and a number, so the level's text has to be registered
 * or on disk before it is called.
 */
#include "automation/solvetool.h"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/levelfile.h"
#include "engine/core/resources.h"
#include "automation/forkpool.h"
#include "automation/contactsheet.h"
#include "automation/generator.h"
#include "automation/solver.h"

namespace automation {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Degrees(float d) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", d);
  return b;
}

// An error is the whole line. Otherwise a win and a failed search both go on to the stability
// verdict and the tail with seconds and plays.
std::string Describe(const SolveReport& r) {
  std::ostringstream s;
  if (!r.error.empty()) return "FAILED: " + r.error;
  if (!r.solved) {
    // The tools here leave maxShots at its default, so the search goes no deeper than the smaller
    // of that and the budget. With a default of 4, say, a budget of 6 would read as 4 shots.
    s << "FAILED: no win found within " << std::min(r.budget, SolveOptions{}.maxShots) << " shots";
  } else {
    s << r.best.size() << (r.best.size() == 1 ? " shot" : " shots") << " of " << r.budget << " (" << r.stars
      << (r.stars == 1 ? " star" : " stars") << ")";
    char share[64];
    std::snprintf(share, sizeof share, ", %.1f %% of %d first-shot aims win", r.firstShotShare * 100, r.firstShotAims);
    s << share << ", aim window";
    // A capped window is a lower bound, hence the >= before it.
    for (auto& b : r.best) s << " " << (b.window.capped ? ">=" : "") << Degrees(b.window.held()) << "\u00b0";
    for (size_t i = 0; i < r.best.size(); ++i)
      if (const auto& t = r.best[i].timing) {
        char b[128];
        std::snprintf(b, sizeof b, ", shot %zu waits %.2f s (wins pressed %d frames earlier to %d later%s)", i + 1,
                      r.best[i].shot.wait, t->early, t->late, t->capped ? ", as far as tried" : "");
        s << b;
      }
    if (r.narrowerWin) s << " (a " << r.narrowerWin << "-shot win exists, too narrow to hold)";
    // Three stars take three shots to spare: a win in 2 shots needs a budget of 5.
    if (!r.threeStars()) s << " - three stars out of reach: give it at least " << r.best.size() + 3 << " shots";
    if (r.minWindow() < kMinWindow) s << " - UNFAIR: a window below " << Degrees(kMinWindow) << "\u00b0";
  }
  s << (r.stability.stable ? ", stable" : ", UNSTABLE: " + r.stability.why);
  char tail[96];
  std::snprintf(tail, sizeof tail, " (%.1f s, %lld plays)", r.seconds, static_cast<long long>(r.simulations));
  return s.str() + tail;
}

// The numbers a level file holds, as the file holds them.
double Hundredths(float v) { return std::round(v * 100.0) / 100.0; }

// The --json form of a report. The fewest shots of an unsolved level and a narrower win that was
// not found become null, so that neither is read as a count of 0.
json ToJson(const SolveReport& r, const std::string& file, bool written) {
  json shots = json::array();
  for (auto& b : r.best)
    shots.push_back({{"aim", {Hundredths(b.shot.aim.x), Hundredths(b.shot.aim.y)}},
                     {"weapon", b.shot.weapon},
                     {"hold", b.shot.hold},
                     {"angle", b.angle},
                     {"window", b.window.held()},
                     {"windowFrom", b.window.lo},
                     {"windowTo", b.window.hi},
                     {"windowCapped", b.window.capped},
                     {"wait", b.shot.wait}});
  for (size_t i = 0; i < r.best.size(); ++i)
    if (const auto& t = r.best[i].timing)
      shots[i]["timing"] = {{"earlyFrames", t->early}, {"lateFrames", t->late}, {"frames", t->frames()}, {"capped", t->capped}};
  json j = {{"file", file},
            {"mode", SaveKeys::ModeText(r.mode)},
            {"level", r.level},
            {"budget", r.budget},
            {"solved", r.solved},
            {"fewestShots", r.solved ? json(r.best.size()) : json(nullptr)},
            {"stars", r.stars},
            {"threeStars", r.threeStars()},
            {"firstShotShare", r.firstShotShare},
            {"firstShotAims", r.firstShotAims},
            {"minWindow", r.minWindow()},
            {"narrowerWin", r.narrowerWin ? json(r.narrowerWin) : json(nullptr)},
            {"solution", shots},
            {"stable", r.stability.stable},
            {"maxMove", r.stability.maxMove},
            {"seconds", r.seconds},
            {"simulations", r.simulations},
            {"simulationsPerSecond", r.seconds > 0 ? r.simulations / r.seconds : 0},
            {"written", written}};
  if (!r.error.empty()) j["error"] = r.error;
  if (!r.stability.why.empty()) j["unstable"] = r.stability.why;
  return j;
}

// A report travels from a worker process to the tool as JSON.
std::string ReportToText(const SolveReport& r) {
  // ReportFromText reads these keys back by name and takes a default for one it does not find, so
  // a key renamed or added here has to change there too, or its value is lost without a word.
  json best = json::array();
  for (auto& b : r.best) {
    json shot = {{"shot", ShotToJson(b.shot)}, {"angle", b.angle}, {"lo", b.window.lo}, {"hi", b.window.hi},
                 {"capped", b.window.capped}};
    if (b.timing) shot["timing"] = {b.timing->early, b.timing->late, b.timing->capped};
    best.push_back(shot);
  }
  return json{{"mode", SaveKeys::ModeText(r.mode)},
              {"level", r.level},
              {"error", r.error},
              {"budget", r.budget},
              {"solved", r.solved},
              {"best", best},
              {"stars", r.stars},
              {"narrowerWin", r.narrowerWin},
              {"share", r.firstShotShare},
              {"aims", r.firstShotAims},
              {"stable", r.stability.stable},
              {"maxMove", r.stability.maxMove},
              {"why", r.stability.why},
              {"seconds", r.seconds},
              {"simulations", r.simulations},
              {"frames", r.simulatedFrames}}
      .dump();
}

// No text gives a null value and broken text a discarded one, as parse is told not to throw.
// Neither is an object, so both become a failed report whose mode and level are left for the
// caller to fill in.
SolveReport ReportFromText(const std::optional<std::string>& text) {
  SolveReport r;
  auto j = text ? json::parse(*text, nullptr, false) : json();
  if (!j.is_object()) {
    r.error = "the solver's worker process ended before it answered (see the log)";
    return r;
  }
  r.mode = SaveKeys::ParseMode(j.value("mode", "")).value_or(GameMode::Classic);
  r.level = j.value("level", 0);
  r.error = j.value("error", "");
  r.budget = j.value("budget", 0);
  r.solved = j.value("solved", false);
  for (auto& b : j.value("best", json::array())) {
    SolvedShot s;
    std::string why;
    ShotFromJson(b["shot"], s.shot, why);
    s.angle = b.value("angle", 0.0f);
    s.window = {b.value("lo", 0.0f), b.value("hi", 0.0f), b.value("capped", false)};
    if (b.contains("timing")) s.timing = TimeWindow{b["timing"][0].get<int>(), b["timing"][1].get<int>(), b["timing"][2].get<bool>()};
    r.best.push_back(s);
  }
  r.stars = j.value("stars", 0);
  r.narrowerWin = j.value("narrowerWin", 0);
  r.firstShotShare = j.value("share", 0.0);
  r.firstShotAims = j.value("aims", 0);
  r.stability = {j.value("stable", false), j.value("maxMove", 0.0f), j.value("why", "")};
  r.seconds = j.value("seconds", 0.0);
  // The type of the default decides the type read: a plain 0 would bring the count back as an int.
  r.simulations = j.value("simulations", int64_t{0});
  r.simulatedFrames = j.value("frames", int64_t{0});
  return r;
}

// The bar covers all levels, the percentage only the current one: 1 of 4 done and the next half
// way is 1.5 / 4 of 30, so 11 marks and 50 %. done + fraction has to stay within total, or kWidth
// - filled goes negative and is no string length.
void Bar(size_t done, size_t total, const std::string& what, double fraction) {
  constexpr int kWidth = 30;
  double f = total ? (done + fraction) / total : 1;
  int filled = static_cast<int>(kWidth * f);
  std::fprintf(stderr, "\r\x1b[K[%s%s] %zu/%zu %s %3.0f %%", std::string(filled, '#').c_str(),
               std::string(kWidth - filled, ' ').c_str(), done, total, what.c_str(), fraction * 100);
  std::fflush(stderr);
}

// The best win as a picture sequence, DIR/<mode>-NNN-win.png; the path, or
// empty when it could not be drawn (said on `err`).
std::string DrawWin(const SolveReport& r, const std::string& dir, std::ostream& err) {
  char name[64];
  std::snprintf(name, sizeof name, "%s-%03d-win.png", levelfile::ModeFolder(r.mode), r.level);
  std::string path = (fs::path(dir) / name).string(), error;
  std::vector<ReplayShot> shots;
  for (auto& b : r.best) shots.push_back(b.shot);
  std::string title = std::string(SaveKeys::ModeText(r.mode)) + " " + std::to_string(r.level) + ": the solver's best win";
  // The renderer gets no level text, so the caller keeps the file's text registered until this
  // returns.
  if (RenderPlaySequence(r.mode, r.level, shots, title, path, error)) return path;
  err << "solve: " << error << "\n";
  return {};
}

// Solves `count` levels with `jobs` processes in all: one level with its
// plays shared among them, or a level to a process and the plays of each
// among the jobs the others leave spare. `done` hears of each report in
// order, `progress` of each level's part done (within the level when there
// is one, else levels done).
using SolveOne = std::function<SolveReport(size_t, int jobs, const std::function<void(double)>& progress)>;
void SolveLevels(size_t count, int jobs, const SolveOne& solve, const std::function<void(size_t, double)>& progress,
                 const std::function<void(size_t, SolveReport)>& done) {
  // A single level needs no worker: all jobs go to its plays, and as it runs here its progress can
  // be shown from within the level.
  if (count == 1) {
    done(0, solve(0, jobs, [&](double f) { progress(0, f); }));
    return;
  }
  // Every process at work holds one of `jobs` tokens: a level process its
  // own, its batches of plays what the others leave spare, so once levels
  // run out their jobs go to the plays of the levels still being solved.
  ShareJobs(jobs);
  // The first function runs in a worker and the second in this process, so what the worker changes
  // in memory is not seen here; only the returned text gets across.
  RunInProcesses(
      count, std::min(jobs, static_cast<int>(count)),
      [&](size_t i) {
        HoldJob();
        // The workers pass an empty progress function, which SolveLevel has to accept; with
        // several levels only finished ones move the bar.
        return ReportToText(solve(i, jobs, {}));
      },
      [&](size_t i, std::optional<std::string> text) {
        progress(i + 1, 0);
        done(i, ReportFromText(text));
      });
  StopSharingJobs();
}

}  // namespace

// Works on the path alone and opens nothing. levels/classic/007.json has the folder classic and
// the stem 007, which gives Classic 7; only the last folder counts.
std::optional<std::pair<GameMode, int>> LevelOfPath(const std::string& path) {
  fs::path p(path);
  std::string stem = p.stem().string(), folder = p.parent_path().filename().string();
  // At most four characters, all digits, so stoi can neither throw nor overflow.
  if (stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos || stem.size() > 4) return std::nullopt;
  for (GameMode m : {GameMode::Classic, GameMode::Hostage, GameMode::Nade, GameMode::FriendlyFire})
    if (folder == levelfile::ModeFolder(m)) {
      int n = std::stoi(stem);
      if (n < 1 || n > SaveKeys::LevelCount(m)) return std::nullopt;
      return std::make_pair(m, n);
    }
  return std::nullopt;
}

// Reads every file before it solves any, so a wrong name returns 2 before a level is solved or
// written. After that the code is 1 when at least one report does not pass, else 0.
int SolveTool(const ToolOptions& o, std::ostream& out, std::ostream& err) {
  struct Todo {
    std::string file;
    GameMode mode;
    int level;
    std::string text;
  };
  std::vector<Todo> todo;
  for (auto& file : o.solve) {
    auto which = LevelOfPath(file);
    auto text = ReadText(file);
    if (!which || !text) {
      err << "solve: " << file << (which ? ": cannot be read\n" : ": not a level file (<mode>/NNN.json)\n");
      return 2;
    }
    todo.push_back({file, which->first, which->second, *text});
  }
  const int jobs = o.jobs > 0 ? o.jobs : AvailableCores();
  // Bar writes to stderr itself, so it is drawn only when err is that stream and it is a terminal;
  // a log or another stream gets no control codes.
  bool bar = &err == &std::cerr && isatty(STDERR_FILENO);
  json levels = json::array();
  int failed = 0;
  // The file named wins over the data folder's copy of that level.
  auto named = [&](const Todo& t) { eng::Resources::RegisterText(levelfile::ResourcePath(t.mode, t.level), t.text); };
  // What becomes of a level's report: stored, drawn, printed.
  auto finish = [&](const Todo& t, SolveReport r) {
    // A report made up for a worker that gave no answer has no mode or level of its own.
    r.mode = t.mode, r.level = t.level;
    // With several levels the text was registered in the worker's memory, not here, so it is
    // registered again for the drawing.
    named(t);
    bool written = false;
    // Only what the level check passes is stored.
    if (o.write && r.passes()) {
      std::vector<ReplayShot> shots;
      for (auto& b : r.best) shots.push_back(b.shot);
      std::ofstream file(t.file, std::ios::binary | std::ios::trunc);
      // Built from the text read at the start, which is the one that was solved.
      file << WithSolution(t.text, shots);
      written = static_cast<bool>(file);
      if (!written) err << "solve: " << t.file << ": cannot be written\n";
    }
    failed += !r.passes();
    if (bar) std::fputs("\r\x1b[K", stderr);
    std::string pictures;
    // Asks for a win, not a pass, so an unfair one can still be looked at. It has to come before
    // the text is unregistered.
    if (!o.outDir.empty() && r.solved) pictures = DrawWin(r, o.outDir, err);
    eng::Resources::UnregisterText(levelfile::ResourcePath(t.mode, t.level));
    if (o.json) {
      levels.push_back(ToJson(r, t.file, written));
      if (!pictures.empty()) levels.back()["pictures"] = pictures;
      return;
    }
    // [not written] marks a win that --write did not store, because it failed the check or the
    // file could not be written.
    out << SaveKeys::ModeText(t.mode) << " " << t.level << ": " << Describe(r)
        << (written ? " [written]" : o.write && r.solved ? " [not written]" : "")
        << (pictures.empty() ? "" : " [pictures: " + pictures + "]") << std::endl;
  };
  SolveLevels(
      todo.size(), jobs,
      [&](size_t i, int levelJobs, const std::function<void(double)>& progress) {
        // SolveLevel finds a level by mode and number, so the text is registered first, in the
        // process that solves.
        named(todo[i]);
        SolveOptions so;
        so.jobs = levelJobs;
        return SolveLevel(todo[i].mode, todo[i].level, so, progress);
      },
      [&](size_t i, double f) {
        if (bar) Bar(i, todo.size(), i < todo.size() ? std::string(SaveKeys::ModeText(todo[i].mode)) + " " + std::to_string(todo[i].level) : "", f);
      },
      [&](size_t i, SolveReport r) { finish(todo[i], std::move(r)); });
  if (bar) Bar(todo.size(), todo.size(), "done", 0), std::fputs("\n", stderr);
  if (o.json) out << json{{"levels", levels}, {"failed", failed}, {"jobs", jobs}}.dump() << std::endl;
  return failed ? 1 : 0;
}

// Returns 2 for a bad argument, an empty chapter or a sheet that cannot be drawn, else 1 when a
// level does not pass. Failed levels still go on the sheet.
int ContactSheetTool(const ToolOptions& o, std::ostream& out, std::ostream& err) {
  size_t colon = o.contactSheet.find(':');
  auto mode = SaveKeys::ParseMode(o.contactSheet.substr(0, colon));
  int chapter = colon == std::string::npos ? 0 : std::atoi(o.contactSheet.c_str() + colon + 1);
  // The mode is tested first because LevelCount needs it. The division drops a remainder: with 50
  // levels in chapters of 16, say, the last chapter is 3.
  if (!mode || chapter < 1 || chapter > SaveKeys::LevelCount(*mode) / kChapterLevels) {
    err << "contact-sheet: '" << o.contactSheet << "' is not MODE:CHAPTER (Classic:3)\n";
    return 2;
  }
  auto levels = ChapterLevels(*mode, chapter);
  if (levels.empty()) {
    err << "contact-sheet: " << SaveKeys::ModeText(*mode) << " has no levels in chapter " << chapter << "\n";
    return 2;
  }
  std::vector<SolveReport> reports;
  int failed = 0;
  SolveLevels(
      levels.size(), o.jobs > 0 ? o.jobs : AvailableCores(),
      [&](size_t i, int jobs, const std::function<void(double)>& progress) {
        SolveOptions so;
        so.jobs = jobs;
        return SolveLevel(*mode, levels[i], so, progress);
      },
      [](size_t, double) {},
      [&](size_t i, SolveReport r) {
        r.mode = *mode, r.level = levels[i];
        failed += !r.passes();
        out << SaveKeys::ModeText(*mode) << " " << r.level << ": " << Describe(r) << std::endl;
        reports.push_back(std::move(r));
      });
  std::string name = std::string(levelfile::ModeFolder(*mode)) + "-" + std::to_string(chapter) + ".png";
  std::string path = (fs::path(o.outDir.empty() ? "." : o.outDir) / name).string();
  std::string error;
  std::string title = std::string(SaveKeys::ModeText(*mode)) + ", chapter " + std::to_string(chapter) + ": levels " +
                      std::to_string(levels.front()) + "-" + std::to_string(levels.back());
  if (!RenderContactSheet(reports, title, path, error)) {
    err << "contact-sheet: " << error << "\n";
    return 2;
  }
  out << "Contact sheet written to " << path << std::endl;
  return failed ? 1 : 0;
}

namespace {

// Whether a solved candidate is on the chapter's curve.
bool OnCurve(const SolveReport& r, const CurveRules& rules) {
  // Slack is the number of spare shots on top of the win: with a slack of 3 a win in 7 shots just
  // fits the limit of 10 and one in 8 does not. The first-shot share has a ceiling as well as a
  // floor, so a level won by too many first aims is off the curve too.
  return r.solved && r.stability.stable && static_cast<int>(r.best.size()) + rules.slack <= 10 &&
         r.minWindow() >= rules.minWindow && r.firstShotShare >= rules.minShare && r.firstShotShare <= rules.maxShare;
}

// The candidate's text with the budget of its best win and that win stored.
std::string Finished(std::string text, const SolveReport& r, const CurveRules& rules) {
  std::string budget = "\"shots\": " + std::to_string(r.best.size() + rules.slack);
  // Relies on the layout spelling its budget exactly like this, and changes the first match only;
  // without a match the budget stays. A win in 3 shots with a slack of 3 turns 5 into 6. The
  // solution is added afterwards, so its text cannot be the match.
  size_t at = text.find("\"shots\": 5");
  if (at != std::string::npos) text.replace(at, std::string("\"shots\": 5").size(), budget);
  std::vector<ReplayShot> shots;
  for (auto& b : r.best) shots.push_back(b.shot);
  return WithSolution(text, shots);
}

}  // namespace

// Takes the levels one at a time, with all jobs for the plays of each candidate. Up to 8 layouts
// are written to the level's file and solved in turn, and the best, if there is one, is written
// back with its budget and solution.
int GenerateTool(const ToolOptions& o, std::ostream& out, std::ostream& err) {
  size_t colon = o.generate.find(':'), dash = o.generate.find('-');
  auto mode = SaveKeys::ParseMode(o.generate.substr(0, colon));
  int first = colon == std::string::npos ? 0 : std::atoi(o.generate.c_str() + colon + 1);
  // Classic:33-48 gives 33 and 48, as atoi stops at the dash; Classic:40 has no dash and means
  // level 40 alone.
  int last = dash == std::string::npos ? first : std::atoi(o.generate.c_str() + dash + 1);
  // An empty mode also differs from Classic, so *mode is valid later in this test and after it.
  // The range may span at most 64 levels.
  if (mode != GameMode::Classic || first < 1 || last < first || last > SaveKeys::LevelCount(*mode) || last - first >= 64) {
    err << "generate: '" << o.generate << "' is not Classic:FIRST-LAST (Classic:33-48)\n";
    return 2;
  }
  SolveOptions so;
  so.jobs = o.jobs > 0 ? o.jobs : AvailableCores();
  CurveRules rules;
  auto plan = ChapterPlan(last - first + 1);
  int missed = 0;
  for (int level = first; level <= last; ++level) {
    Archetype a = plan[static_cast<size_t>(level - first)];
    std::string resource = levelfile::ResourcePath(*mode, level);
    std::string theme = levelfile::ChapterTheme(*mode, level);
    // Candidates are tried from the data folder: the game counts a mode's
    // levels from the files there.
    auto file = eng::Resources::DataPath(resource + ".json");
    auto put = [&](const std::string& text) {
      std::ofstream f(file ? *file : std::string(), std::ios::binary | std::ios::trunc);
      f << text;
      return static_cast<bool>(f);
    };
    std::string best;
    SolveReport bestReport;
    uint32_t bestSeed = 0;
    bool kept = false;
    for (int attempt = 0; attempt < 8 && !kept; ++attempt) {
      // Unsigned arithmetic wraps instead of overflowing. With seed 1, level 33 starts at 7919 +
      // 4323 + 0 = 12242 and its attempts run to 12249; level 34 starts at 12373, so the two do
      // not share a seed.
      uint32_t seed = static_cast<uint32_t>(o.seed) * 7919u + static_cast<uint32_t>(level) * 131u + static_cast<uint32_t>(attempt);
      std::string name = std::string(ArchetypeName(a)) + " " + std::to_string(level);
      name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      std::string text = GenerateLayout(a, seed, theme, name);
      if (!put(text)) {
        err << "generate: cannot write " << resource << ".json\n";
        return 2;
      }
      SolveReport r = SolveLevel(*mode, level, so);
      kept = OnCurve(r, rules);
      // The first solved and stable candidate is taken as it comes, later ones only when their
      // narrowest window is wider.
      bool better = r.solved && r.stability.stable && (!bestReport.solved || r.minWindow() > bestReport.minWindow());
      // A candidate on the curve replaces the best so far even when its window is narrower, and it
      // ends the loop.
      if (kept || better) best = Finished(text, r, rules), bestReport = r, bestSeed = seed;
    }
    out << SaveKeys::ModeText(*mode) << " " << level << " (" << ArchetypeName(a) << ", seed " << bestSeed << "): ";
    // Still empty when no attempt was both solved and stable; bestSeed is then 0.
    if (best.empty()) {
      out << "no candidate solved" << std::endl;
      ++missed;
      continue;
    }
    missed += !kept;
    out << Describe(bestReport) << (kept ? "" : " - OFF THE CURVE, kept as the best of 8") << std::endl;
    // The file holds the last layout tried, which may not be the best and has no solution yet, so
    // the best is written over it.
    put(best);
  }
  return missed ? 1 : 0;
}

}  // namespace automation
