// ControllerContext: what the window's controllers and views work with, in
// place of the main window itself: the open document and its announcements,
// the actions of the command table, the playback controller, the questions
// asked of the user, the window as the parent of dialogs (and the place of
// the status bar and toolbars), and the few services only the main window
// can give (WindowServices). A controller built over a context runs without
// a main window: tests give it a document, a fake question service and a
// bare QMainWindow.
#pragma once

#include <QMainWindow>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "model/Document.h"
#include "settings/MessageBox.h"

class QAction;
class QMenu;
class QWidget;

namespace fw {

class ActionSet;
class DocumentEvents;
class PlaybackController;
class UiDialogs;

// What only the main window does for its controllers.
class WindowServices {
 public:
  virtual ~WindowServices() = default;
  // Opens `chemin` after the save-changes question; false when not opened.
  virtual bool OuvrirFichier(const QString& chemin) = 0;
  // The save-changes question before the score in hand is replaced; false when the user cancelled.
  virtual bool DemanderEnregistrer() = 0;
  // An import changed the score: everything is shown again. A new score
  // (quick import) starts its history from here, marked modified.
  virtual void PartitionImportee(bool nouvelle) = 0;
  // The window is past its first activation (the views refresh from then on).
  virtual bool Demarree() const = 0;
  // The score's right-click menu; the area the score view fills.
  virtual QMenu* ScoreMenu() const = 0;
  virtual QWidget* ScoreArea() const = 0;
};

class ControllerContext {
 public:
  ControllerContext(Document& doc, DocumentEvents& evenements, const ActionSet& actions, UiDialogs& questions,
                    QMainWindow& fenetre, WindowServices& services)
      : doc_(doc), evenements_(evenements), actions_(actions), questions_(questions), fenetre_(fenetre),
        services_(services) {}
  ControllerContext(const ControllerContext&) = delete;
  ControllerContext& operator=(const ControllerContext&) = delete;

  Document& Doc() const { return doc_; }
  cPartition& Partition() const { return doc_.Partition(); }
  // What the document announces, gathered per user action.
  DocumentEvents& Evenements() const { return evenements_; }
  // The action of a row of the command table.
  QAction* Action(std::string_view name) const;
  // The playback controller; null until the window made it (and in tests without one).
  PlaybackController* ControleurLecture() const { return lecture_; }
  void DefinirControleurLecture(PlaybackController* lecture) { lecture_ = lecture; }
  // The message and file dialogs the questions are asked with.
  UiDialogs& Questions() const { return questions_; }
  // The parent of dialogs and controllers; its status bar and toolbar areas.
  QMainWindow& Fenetre() const { return fenetre_; }
  WindowServices& Services() const { return services_; }

  // The program's message box, titled by `cleTitre` from the language file,
  // over `parent` when given, else over the window.
  MessageResult Message(const std::string& cleTitre, const std::string& texte, MessageKind kind, int boutons,
                        DefaultButton defaut, QWidget* parent = nullptr) const;
  void Erreur(const std::string& texte) const;
  void Information(const std::string& texte) const;
  void Attention(const std::string& texte) const;
  // A Yes / No question, Yes by default.
  bool Confirmer(const std::string& texte, QWidget* parent = nullptr) const;
  // The save dialog of every export (a name typed without extension takes
  // the filter's), and the question before an existing file is replaced.
  std::optional<QString> DialogueEnregistrer(const QString& depart, const QString& filtre) const;
  bool DemanderRemplacement(const QString& chemin) const;

 private:
  Document& doc_;
  DocumentEvents& evenements_;
  const ActionSet& actions_;
  UiDialogs& questions_;
  QMainWindow& fenetre_;
  WindowServices& services_;
  PlaybackController* lecture_ = nullptr;
};

}  // namespace fw
