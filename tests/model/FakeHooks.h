// A scripted user and an in-memory clipboard file for editor tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/EditHooks.h"
#include "model/Score.h"

namespace fw::test {

// Test double for EditHooks: it records every message, counts saves and cursor sounds, answers
// each question from a public field the test sets beforehand, and keeps the clipboard as a score
// held in memory.
class FakeHooks : public EditHooks {
 public:
  // Erreur texts are collected here in call order, while Information and Attention texts both go
  // to informations below.
  std::vector<std::string> erreurs;
  int sons = 0;
  int sauvegardes = 0;
  bool garderHauteur = true;
  bool confirmer = true;
  std::optional<ChoixCollage> collage = ChoixCollage{};
  // ChoisirAlternative records the proposal in alternativeProposee and returns this value when
  // set, else the proposal itself, so it never returns an empty optional: proposing 2 with this
  // unset returns 2.
  std::optional<int> alternative;  // none: accept the proposal
  int alternativeProposee = 0;
  // Returned unchanged by ChoisirNbRepetitions, so a test that resets it to nullopt makes that
  // question return no value.
  std::optional<int> repetitions = 3;
  std::unique_ptr<cPartition> fichierClipboard;

  std::vector<std::string> informations;
  void Erreur(const std::string& t) override { erreurs.push_back(t); }
  void Information(const std::string& t) override { informations.push_back(t); }
  void Attention(const std::string& t) override { informations.push_back(t); }
  bool ConfirmerSuppressionPiste(int) override { return confirmer; }
  bool GarderHauteur() override { return garderHauteur; }
  std::optional<ChoixCollage> ChoisirCollage(int) override { return collage; }
  std::optional<int> ChoisirAlternative(int propose) override {
    alternativeProposee = propose;
    return alternative ? alternative : propose;
  }
  std::optional<int> ChoisirNbRepetitions() override { return repetitions; }
  bool EcrireClipboard(const cPartition& c) override {
    // Each write replaces the stored clipboard with a new score; the origin and chord fields are
    // copied explicitly next to CopierDepuis so that LireClipboard hands them back too.
    fichierClipboard = std::make_unique<cPartition>();
    fichierClipboard->CopierDepuis(c);
    fichierClipboard->OrigineClipboard = c.OrigineClipboard;
    fichierClipboard->ClipboardAccords = c.ClipboardAccords;
    return true;
  }
  bool LireClipboard(cPartition& c) override {
    // Before any write, reading fails and leaves the target score untouched.
    if (!fichierClipboard) return false;
    c.CopierDepuis(*fichierClipboard);
    c.OrigineClipboard = fichierClipboard->OrigineClipboard;
    c.ClipboardAccords = fichierClipboard->ClipboardAccords;
    return true;
  }
  void Sauvegarder(const cPartition&) override { ++sauvegardes; }
  void JouerAccordCurseur() override { ++sons; }
};

}  // namespace fw::test
