/*
 * Follows tasks from open through completed to claimed, and checks what of that survives in the
 * KeyValueStore. finishTask reports progress to the tasks of one type, getTaskReward claims a
 * completed one, and the result is stored as a single string of records "id,progress,state" joined
 * by semicolons. That string is read while the catalogue loads, so a test that plants one must do
 * it before useDataSet.
 */
#include "Classes/DataModel/Task.h"

#include <gtest/gtest.h>

#include "Classes/DataModel/DataModel.h"
#include "Classes/SaveKeys.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/Classes/DataFixture.h"

using engine::KeyValueStore;

namespace {

// Returns a pointer into the caller's vector, so it is valid only until that vector is assigned
// again or destroyed. An unknown id gives null, and the tests dereference without checking, so
// they must ask for ids the catalogue has.
const Task* findTask(const std::vector<Task>& tasks, int id) {
    for (const Task& task : tasks) {
        if (task.getId() == id) return &task;
    }
    return nullptr;
}

}  // namespace

class TaskTest : public DataFixture {
protected:
    // Reloads the catalogue over the same store, as a restart of the program would.
    DataModel* restart() {
        // The store is reopened first, because the new DataModel reads the stored progress as it
        // loads. Pointers to the old instance are dead after the purge; callers must go on with
        // the returned one.
        restartStore();
        DataModel::purgeSharedInstance();
        return DataModel::sharedInstance();
    }
};

TEST_F(TaskTest, DefinitionsLoadOpen) {
    useDataSet("catalogue");
    auto tasks = DataModel::sharedInstance()->getTaskList();
    ASSERT_EQ(tasks.size(), 5u);
    EXPECT_EQ(tasks[0].getType(), TaskUpgradeBought);
    EXPECT_EQ(tasks[0].getReward(), (std::vector<int>{100, 1, 0}));
    EXPECT_EQ(tasks[1].getReward(), std::vector<int>{500});
    EXPECT_EQ(tasks[2].getReward(), (std::vector<int>{0, 2, 3}));  // "x" reads 0
    EXPECT_TRUE(tasks[4].getReward().empty());
    EXPECT_EQ(tasks[3].getTitle(), "Gate");
    EXPECT_EQ(tasks[3].getDesc(), "d4");
    for (const Task& task : tasks) {
        EXPECT_EQ(task.getState(), Task::kStateOpen);
        EXPECT_EQ(task.getProgress(), 0);
    }
    // Nothing completed yet: nothing stored.
    EXPECT_FALSE(KeyValueStore::shared().hasKey(SaveKeys::kTaskProcess.name));
}

TEST_F(TaskTest, ProgressSurvivesARestartOnlyForCompletedTasks) {
    useDataSet("catalogue");
    DataModel* data = DataModel::sharedInstance();
    data->finishTask(TaskUpgradeBought, 1);
    // Task 1 with progress 1 and state 1, completed. Tasks 2 and 3 have the same type and moved as
    // well, but they are still open and so are left out.
    EXPECT_EQ(KeyValueStore::shared().getStringForKey(SaveKeys::kTaskProcess.name), "1,1,1");
    // Makes five reports of 1 in all: task 1 stays at 1, task 2 completes at 5, and task 3 reaches
    // 5 but remains open.
    for (int i = 0; i < 4; ++i) data->finishTask(TaskUpgradeBought, 1);

    auto tasks = data->getTaskList();
    EXPECT_EQ(findTask(tasks, 1)->getState(), Task::kStateCompleted);
    EXPECT_EQ(findTask(tasks, 1)->getProgress(), 1);  // capped at Need
    EXPECT_EQ(findTask(tasks, 2)->getState(), Task::kStateCompleted);
    EXPECT_EQ(findTask(tasks, 2)->getProgress(), 5);
    EXPECT_EQ(findTask(tasks, 3)->getState(), Task::kStateOpen);
    EXPECT_EQ(findTask(tasks, 3)->getProgress(), 5);
    EXPECT_EQ(findTask(tasks, 4)->getProgress(), 0);  // other type untouched
    EXPECT_EQ(KeyValueStore::shared().getStringForKey(SaveKeys::kTaskProcess.name), "1,1,1;2,5,1");

    data->getTaskReward(1);
    // Claiming changes only the state field, from 1 to 2.
    EXPECT_EQ(KeyValueStore::shared().getStringForKey(SaveKeys::kTaskProcess.name), "1,1,2;2,5,1");
    data->finishTask(TaskGateFinished, 4);
    EXPECT_EQ(KeyValueStore::shared().getStringForKey(SaveKeys::kTaskProcess.name),
              "1,1,2;2,5,1;4,4,1");

    data = restart();
    tasks = data->getTaskList();
    EXPECT_EQ(findTask(tasks, 1)->getState(), Task::kStateClaimed);
    EXPECT_EQ(findTask(tasks, 2)->getState(), Task::kStateCompleted);
    EXPECT_EQ(findTask(tasks, 2)->getProgress(), 5);
    EXPECT_EQ(findTask(tasks, 4)->getState(), Task::kStateCompleted);
    // The open task was not stored: its progress starts again.
    EXPECT_EQ(findTask(tasks, 3)->getState(), Task::kStateOpen);
    EXPECT_EQ(findTask(tasks, 3)->getProgress(), 0);

    // Claimed and completed tasks ignore further reports.
    data->finishTask(TaskUpgradeBought, 3);
    // The list held here is a copy, so it must be fetched again to see the new report.
    tasks = data->getTaskList();
    EXPECT_EQ(findTask(tasks, 1)->getState(), Task::kStateClaimed);
    EXPECT_EQ(findTask(tasks, 1)->getProgress(), 1);
    EXPECT_EQ(findTask(tasks, 2)->getProgress(), 5);
    // Counted from 0 after the restart: 3, not 5 + 3 = 8.
    EXPECT_EQ(findTask(tasks, 3)->getProgress(), 3);
}

TEST_F(TaskTest, StoredRecordsThatDoNotFitAreSkipped) {
    // Only "3,7,1" fits. Id 99 has no task, "2,3" lacks a field, 9 is no state, and the empty and
    // "junk" records hold no fields to use.
    KeyValueStore::shared().setStringForKey(SaveKeys::kTaskProcess.name,
                                            "99,5,1;2,3;3,7,1;4,2,9;;junk");
    useDataSet("catalogue");
    auto tasks = DataModel::sharedInstance()->getTaskList();
    EXPECT_EQ(findTask(tasks, 2)->getProgress(), 0);  // too few fields
    EXPECT_EQ(findTask(tasks, 3)->getProgress(), 7);
    EXPECT_EQ(findTask(tasks, 3)->getState(), Task::kStateCompleted);
    EXPECT_EQ(findTask(tasks, 4)->getState(), Task::kStateOpen);  // state out of range
    EXPECT_EQ(tasks.size(), 5u);
}

TEST_F(TaskTest, ReportsOnlyStoreWhenSomethingChanged) {
    // A marker rather than a record: any write would replace it, so finding it unchanged proves
    // that nothing was stored.
    KeyValueStore::shared().setStringForKey(SaveKeys::kTaskProcess.name, "previous");
    useDataSet("catalogue");
    DataModel* data = DataModel::sharedInstance();
    data->finishTask(static_cast<TaskType>(3), 1);  // no task of that type
    EXPECT_EQ(KeyValueStore::shared().getStringForKey(SaveKeys::kTaskProcess.name), "previous");
    data->finishTask(TaskUpgradeBought, 1);
    data->finishTask(TaskUpgradeBought, 1);
    EXPECT_EQ(KeyValueStore::shared().getStringForKey(SaveKeys::kTaskProcess.name), "1,1,1");
}
