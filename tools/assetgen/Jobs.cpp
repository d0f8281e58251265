#include "Jobs.h"

#include <cctype>

#include "ContactSheet.h"
#include "HitFont.h"
#include "Output.h"
#include "Particles.h"
#include "Pictures.h"

namespace {

bool barsJob(const JobArgs& a) {
    const Output out(a.out);
    Style style;
    const Color hero = Color::parse("#4cc24a"), enemy = Color::parse("#e0402e");
    return out.writePng("imgs/xuetiao_beijing.png", pictures::barFrame(style)) &&
           out.writePng("imgs/hero_xuetiao.png", pictures::barFill(hero, false)) &&
           out.writePng("imgs/hero_xuetiao_2.png", pictures::barFill(Color::parse("#f4e27a"), true)) &&
           out.writePng("imgs/guaiwu_xuetiao.png", pictures::barFill(enemy, false)) &&
           out.writePng("imgs/guaiwu_xuetiao_2.png", pictures::barFill(Color::parse("#f4e27a"), true));
}

bool dropsJob(const JobArgs& a) {
    const Output out(a.out);
    Style style;
    return out.writePng("imgs/jinbi_2.png", pictures::coin(style, 34)) &&
           out.writePng("Default/clipping.png", pictures::streak());
}

}  // namespace

const std::map<std::string, Job>& jobs() {
    static const std::map<std::string, Job> table = {
        {"contact-sheet",
         {"OUT.png [CELL] [FILTER...]: every picture under --out in one labelled PNG",
          [](const JobArgs& a) {
              if (a.rest.empty())
                  return false;
              int cell = 200;
              std::vector<std::string> filters;
              for (size_t i = 1; i < a.rest.size(); ++i) {
                  if (i == 1 && std::isdigit(static_cast<unsigned char>(a.rest[i][0]))) {
                      cell = std::stoi(a.rest[i]);
                  } else {
                      filters.push_back(a.rest[i]);
                  }
              }
              return writeContactSheet(a.out, a.rest[0], filters, cell);
          }}},
        {"bars", {"actor health bar frame and layers (imgs/xuetiao_*.png ...)", barsJob}},
        {"drops", {"gold coin drop and the icon light streak", dropsJob}},
        {"hitfont",
         {"font/hit.fnt and its page", [](const JobArgs& a) { return writeHitFont(Output(a.out)); }}},
        {"particles",
         {"imgs/kaipian_lizi_2.plist and its texture",
          [](const JobArgs& a) { return writeParticles(Output(a.out)); }}},
        {"all",
         {"every generation job above in turn, into --out (the build runs them one by one instead)",
          [](const JobArgs& a) {
              for (const auto& [name, job] : jobs()) {
                  if (name == "all" || name == "contact-sheet")
                      continue;
                  if (!job.run(a))
                      return false;
              }
              return true;
          }}},
    };
    return table;
}
